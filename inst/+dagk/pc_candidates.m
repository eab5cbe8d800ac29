## [opts, found, polishBlacklist] = dagk.pc_candidates (caller, data, opts, given)
## The node pairs a score search may join: the "candidates" option (n x n logical, C(i, j) |
## C(j, i) allowing i -> j and j -> i, or a number K: each node's K candidate parents of
## dagk.candidate_parents, as the order sampler takes them) and, for the "hybrid" method, the PC-stable skeleton
## (G^2 tests at alpha 0.05, at most 2 nodes given, learn_pc's defaults for too few records per
## degree of freedom and for the tests of a level), with the whitelist's and the start
## graph's pairs added to it. The pairs left out are added to opts.blacklist, and "hybrid" becomes
## "tabu" (with tabu_steps 10 unless given; the struct of the options given holds it), so the search
## itself needs nothing else. found is [] when neither applies, otherwise a struct with pairs (the
## number of pairs allowed), tests (the skeleton's tests, 0 without one) and time (seconds).
## polishBlacklist is, for "hybrid", the blacklist of the hill climb over every pair that follows
## (the caller's, with the pairs that its own candidates exclude), [] otherwise.
##
## The shape of "candidates" is checked by dagk.check_option; refused here (reason
## "candidates"): candidates that exclude an edge of the whitelist or of the start graph.
function [opts, found, polishBlacklist] = pc_candidates (caller, data, opts, given)
  found = [];
  polishBlacklist = [];
  C = opts.candidates;
  hybrid = strcmp (opts.method, "hybrid");
  if (isempty (C) && ! hybrid)
    return;
  endif
  ## The skeleton's tests: the level of the usual PC default, and at most this many nodes given:
  ## larger sets remove a few more edges at several times the cost, and the search after the
  ## skeleton is there to remove edges anyway.
  kAlpha = 0.05;
  kMaxCond = 2;
  kMinRecordsPerDf = 5;
  kMaxTests = 1e7;
  ## Moves without a better graph before the tabu search within the skeleton stops: the climb
  ## over every pair that follows goes on from its graph.
  kTabuSteps = 10;
  clock0 = tic ();
  n = columns (data);
  if (! isempty (C))
    if (isnumeric (C) && isscalar (C) && n != 1)
      C = dagk.candidate_parents (data, opts, min (C, n - 1));
    endif
    C |= C';
    refuse_outside (caller, "whitelist", opts.whitelist, C);
    if (! isempty (opts.start))
      refuse_outside (caller, "start graph", opts.start, C);
    endif
  else
    C = true (n);
  endif
  tests = 0;
  if (hybrid)
    polishBlacklist = opts.blacklist | ! C;
    polishBlacklist(logical (eye (n))) = false;
    [A, sep] = dagk.pc_skeleton (data, opts.arity, kAlpha, "g2", kMaxCond, opts.verbose, caller,
                                 kMinRecordsPerDf, kMaxTests);
    keep = A | opts.whitelist | opts.whitelist';
    if (! isempty (opts.start))
      keep |= opts.start | opts.start';
    endif
    C &= keep;
    tests = sep.tests;
    opts.method = "tabu";
    if (! isfield (given, "tabu_steps"))
      opts.tabu_steps = kTabuSteps;
    endif
  endif
  C(logical (eye (n))) = false;
  opts.blacklist |= ! C & ! eye (n);
  found = struct ("pairs", nnz (triu (C, 1)), "tests", tests, "time", toc (clock0));
endfunction

function refuse_outside (caller, what, G, C)
  out = G & ! C;
  if (any (out(:)))
    [i, j] = find (out, 1);
    dagk.fail (caller, "candidates", "the %s has the edge %d -> %d, which the candidates exclude", what, i, j);
  endif
endfunction

%!test
%! opts = struct ("candidates", logical ([0 1 0; 0 0 0; 0 1 0]), "method", "tabu",
%!                "blacklist", false (3), "whitelist", false (3), "start", []);
%! [o, found, polish] = dagk.pc_candidates ("learn_dag", ones (4, 3), opts, struct ());
%! assert (o.blacklist, logical ([0 0 1; 0 0 0; 1 0 0]));
%! assert ([found.pairs, found.tests], [2 0]);
%! assert (isempty (polish));
%! opts.candidates = [];
%! assert (dagk.pc_candidates ("learn_dag", ones (4, 3), opts, struct ()), opts);
%!error <learn_dag: the whitelist has the edge 3 -> 1, which the candidates exclude>
%! opts = struct ("candidates", true (3) & ! eye (3), "method", "tabu", "blacklist", false (3),
%!                "whitelist", false (3), "start", []);
%! opts.candidates(1, 3) = opts.candidates(3, 1) = false;
%! opts.whitelist(3, 1) = true;
%! dagk.pc_candidates ("learn_dag", ones (4, 3), opts, struct ());
