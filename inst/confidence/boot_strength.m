## -*- texinfo -*-
## @deftypefn  {} {[@var{strength}, @var{direction}] =} boot_strength (@var{data})
## @deftypefnx {} {[@var{strength}, @var{direction}, @var{info}] =} boot_strength (@var{data}, @var{name}, @var{value}, @dots{})
## Bootstrap edge strengths: how often structure learning finds each edge, and in which
## direction, over resamples of the records.
##
## @var{data} is records x variables, each value a whole number 1..arity of its column.  Each of
## the R replicates draws as many records as @var{data} has, with replacement, and learns one
## graph from them with @code{learn_dag}.  @var{strength}(i, j) is the fraction of the R graphs
## with an edge between i and j, either way (symmetric, 0 on the diagonal);
## @var{direction}(i, j) is the fraction of those graphs in which the edge is i -> j, so that
## @code{direction(i, j) + direction(j, i)} is 1 where the strength is positive, and both are 0
## where it is 0.  @code{averaged_network} makes one graph of them.
##
## Options (names in any case):
## @table @asis
## @item @qcode{"replicates"}
## R, a positive whole number (default 200).
## @item @qcode{"seed"}
## a whole number (default 1).  Replicate r draws its records from its own stream,
## @code{rand ("state", [seed; r])}, and so does the seed it passes to @code{learn_dag} (for
## restarts): the same seed gives the same result, whatever the number of threads.  The caller's
## random number state is left as it was.
## @item @qcode{"parallel"}
## @qcode{"none"} (default) or @qcode{"mpi"}: under @code{mpirun -n P octave-cli @dots{}}, every
## process running the same script with the same records, each process takes its block of the
## replicates and every process returns the whole result, the same bits as one process with the same
## seed, for any P.  Refused, saying what to install, in a build without MPI.
## @item @qcode{"verbose"}
## progress lines (replicates done, time).  By default they appear once the run has taken
## 5 seconds; @code{true} shows them from the start, @code{false} never.
## @item every other option
## goes to @code{learn_dag} as given (@qcode{"method"}, @qcode{"score"}, @qcode{"ess"},
## @qcode{"max_parents"}, @qcode{"blacklist"}, @qcode{"whitelist"}, @qcode{"start"},
## @qcode{"restarts"}, @dots{}).  @qcode{"arity"} defaults to each column's largest value in the
## whole of @var{data}, for every replicate: a value that a resample happens to miss does not
## change its scores.  Each is checked here, by @code{learn_dag}'s rules and its table of the
## options each method uses: a refusal carries this function's identifier
## (@code{dagkernels:boot_strength:<reason>}) and lists this function's options.
## @end table
##
## Hill climbing and tabu search without restarts (the defaults) run all replicates side by
## side: each step of every replicate's search is taken together, and the families all of them
## need are scored in one @code{familyScores} call over the threads.  It is @code{learn_dag}'s own
## search engine, run on every replicate at once: each replicate follows the rules of its search
## move for move, so it finds the graph @code{learn_dag} finds on its resample.  Other methods and
## restarts call @code{learn_dag} once per replicate.
##
## @var{info} holds @code{dags} (n x n x R logical, the graph of each replicate),
## @code{scores} (1 x R, each graph's score on its own resample), @code{families} (the number
## of families scored, by the side-by-side search; 0 otherwise) and @code{time} (seconds).
##
## Errors: R that is not a positive whole number, a seed that is not a whole number, data or
## options that @code{learn_dag} refuses.
##
## @example
## data = sample_bn (read_bif ("asia.bif"), 5000, 1);
## [strength, direction] = boot_strength (data, "replicates", 100, "seed", 2);
## dag = averaged_network (strength, direction);
## @end example
## @seealso{averaged_network, learn_dag, edge_posteriors, cv_loglik}
## @end deftypefn
function [strength, direction, info] = boot_strength (data, varargin)
  if (nargin < 1)
    print_usage ();
  endif
  ## Under mpirun, a failure on one process alone stops every process rather than leave them
  ## waiting for it.
  [guarded, out] = dagk.mpi_guard ("boot_strength", @boot_strength, nargout, [{data}, varargin]);
  if (guarded)
    [strength, direction, info] = out{:};
    return;
  endif
  clock0 = tic ();
  caller = "boot_strength";
  defaults = struct ("replicates", 200, "seed", 1, "verbose", [], "parallel", "none");
  [own, learnArgs, arity, ~, learn] = dagk.boot_options (caller, data, defaults, varargin);
  R = own.replicates;
  seed = own.seed;
  verbose = own.verbose;

  [N, n] = size (data);
  ## The graphs are kept, one byte per entry: refuse at once what could not be held.
  kMaxGraphBytes = 2^31;
  if (n * n * R > kMaxGraphBytes)
    dagk.fail (caller, "too_large", "%d replicates of %d x %d graphs need %.1f GB; at most %.1f GB is allowed",
               R, n, n, n * n * R / 1e9, kMaxGraphBytes / 1e9);
  endif
  [opts, group] = dagk.boot_plan (caller, data, learnArgs, arity, R);
  if (strcmp (own.parallel, "mpi"))
    ## Each process learns its block of the replicates; every one ends with all of them.
    [rank, count] = dagk.mpi_world (caller);
    mine = dagk.mpi_share (R, rank, count);
    if (rank > 0)
      verbose = false;
    endif
    parts = dagk.mpi_collect (caller, @() replicates (data, mine, opts, group, seed, learnArgs,
                                                      arity, learn, verbose, clock0));
    dags = cat (3, parts{1}{:});
    scores = [parts{2}{:}];
    families = sum ([parts{3}{:}]);
  else
    out = replicates (data, 1:R, opts, group, seed, learnArgs, arity, learn, verbose, clock0);
    [dags, scores, families] = out{:};
  endif

  found = sum (dags, 3);
  either = found + found';
  strength = either / R;
  direction = zeros (n);
  some = either > 0;
  direction(some) = found(some) ./ either(some);
  info = struct ("dags", dags, "scores", scores, "families", families, "time", toc (clock0));
endfunction

## The graphs and scores of the replicates mine (in that order) and the families scored, as a
## cell row {dags, scores, families}: side by side in groups when opts allows it, else
## learn_dag once per replicate.
function out = replicates (data, mine, opts, group, seed, learnArgs, arity, learn, verbose, clock0)
  [N, n] = size (data);
  R = numel (mine);
  dags = false (n, n, R);
  scores = zeros (1, R);
  families = 0;
  progress ("start", verbose, R, clock0);
  if (! isempty (opts))
    for first = 1:group:R
      reps = first:min (R, first + group - 1);
      index = zeros (N, numel (reps));
      for c = 1:numel (reps)
        index(:, c) = confidence.boot_resample (N, seed, mine(reps(c)));
      endfor
      [dags(:, :, reps), scores(reps), f] = ...
        dagk.greedy_search ("samples", data, index, opts,
                            @(steps, left, ~) progress (reps(end) - left, left, steps));
      families += f;
      progress (reps(end));
    endfor
  else
    for r = 1:R
      [index, learnSeed] = confidence.boot_resample (N, seed, mine(r));
      seedArgs = {};
      if (learn.seeded)
        seedArgs = {"seed", learnSeed};
      endif
      [dags(:, :, r), learnInfo] = learn_dag (data(index, :), learnArgs{:}, "arity", arity,
                                              seedArgs{:}, "verbose", false);
      scores(r) = learnInfo.score;
      progress (r);
    endfor
  endif
  out = {dags, scores, families};
endfunction

## Progress lines (dagk.progress_line): progress ("start", verbose, R, clock0) before the first
## replicate, then progress (done, left, steps) as replicates finish (left and steps: replicates
## still searching side by side, and their steps so far). A line is printed from the start with
## verbose true, never with false, and by default once the run has taken 5 seconds; at most one
## every kEvery seconds, and always the last.
function progress (done, varargin)
  kEvery = 5;
  persistent report R;
  if (ischar (done))
    report = dagk.progress_line ("boot_strength", varargin{1}, [], kEvery);
    R = varargin{2};
    report.clock = varargin{3};
    return;
  endif
  left = 0;
  if (! isempty (varargin))
    left = varargin{1};
  endif
  if (done == R && left == 0)
    report.every = 0;
  endif
  if (left == 0)
    report = dagk.progress_line (report, "%d of %d replicates learnt", done, R);
  else
    report = dagk.progress_line (report, "%d of %d replicates learnt, %d more searching, at step %d",
                            done, R, left, varargin{2});
  endif
endfunction

%!demo
%! ## Records of a five-node network: how often hill climbing finds each edge over 50
%! ## resamples, and the averaged network of the edges found in about half of them or more.
%! rand ("state", 2);
%! u = rand (1000, 5);
%! a = 1 + (u(:, 1) < 0.4);
%! b = 1 + (u(:, 2) < 0.2 + 0.6 * (a == 2));
%! c = 1 + (u(:, 3) < 0.1 + 0.5 * (a == 2) + 0.3 * (b == 2));
%! d = 1 + (u(:, 4) < 0.3 + 0.6 * (c == 2));
%! e = 1 + (u(:, 5) < 0.8 - 0.6 * (d == 2));
%! [strength, direction] = boot_strength ([a b c d e], "replicates", 50)
%! [dag, threshold] = averaged_network (strength, direction)

%!shared data
%! rand ("state", 4);
%! u = rand (300, 4);
%! a = 1 + (u(:, 1) < 0.5);
%! b = 1 + (u(:, 2) < 0.2 + 0.6 * (a == 2));
%! c = 1 + (u(:, 3) < 0.1 + 0.7 * (b == 2));
%! data = [a, b, c, 1 + (u(:, 4) < 0.5)];
%!test
%! [s, d, info] = boot_strength (data, "replicates", 6, "seed", 2);
%! assert (s, s');
%! assert (diag (s), zeros (4, 1));
%! assert (d(s == 0), zeros (nnz (s == 0), 1));
%! assert (abs (d + d' - (s > 0)) <= eps);
%! assert (size (info.dags), [4 4 6]);
%! e = sum (info.dags, 3);
%! assert (s, (e + e') / 6);
%! assert (boot_strength (data, "replicates", 6, "seed", 2), s);
%! assert (s(1, 2), 1);
%!test
%! ## A replicate's graph is learn_dag's on its resample.
%! [~, ~, info] = boot_strength (data, "replicates", 2, "seed", 5, "method", "tabu");
%! index = confidence.boot_resample (rows (data), 5, 2);
%! assert (info.dags(:, :, 2), learn_dag (data(index, :), "method", "tabu", "arity", [2 2 2 2]));
%!error <boot_strength: replicates must be a whole number of at least 1, not 0> boot_strength ([1 2; 2 1], "replicates", 0)
%!error <boot_strength: replicates must be a whole number of at least 1, not 2.5> boot_strength ([1 2; 2 1], "replicates", 2.5)
%!error <boot_strength: seed must be a finite whole number, not NaN> boot_strength ([1 2; 2 1], "seed", NaN)
%!error <boot_strength: data\(1,2\) is NaN> boot_strength ([1 NaN; 2 1])
%!error <boot_strength: score must be> boot_strength ([1 2; 2 1], "score", "aic")
