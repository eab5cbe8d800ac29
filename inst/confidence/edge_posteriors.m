## -*- texinfo -*-
## @deftypefn  {} {@var{post} =} edge_posteriors (@var{data})
## @deftypefnx {} {[@var{post}, @var{info}] =} edge_posteriors (@var{data}, @var{name}, @var{value}, @dots{})
## The posterior probability of every edge of a Bayesian network learnt from discrete data, over
## all orders of the variables under an order-modular prior: summed exactly, or sampled by order
## MCMC beyond the exact sizes.
##
## @var{data} is records x variables, each value a whole number 1..arity of its column.
## @var{post}(i, j) is the posterior probability of the edge i -> j; the diagonal is 0.
##
## Every node i takes each allowed parent set G with the weight
## exp(score(i, G)) * prior(G), and the weight of an order is the product over the nodes of the
## summed weights of the parent sets that lie before the node in that order.  The posterior of an
## edge is its share of the weight of all orders and of the graphs they hold, so a graph counts
## once for each order it agrees with (the order-modular prior).
##
## Options (names in any case), as @code{learn_dag} has them:
## @table @asis
## @item @qcode{"arity"}
## one arity per column; by default each column's largest value.
## @item @qcode{"score"}, @qcode{"ess"}
## @qcode{"bdeu"} (default, with @qcode{"ess"}, default 1), @qcode{"k2"} or @qcode{"bic"}.
## @item @qcode{"max_parents"}
## the most parents a node may get, default 3; @code{Inf} for no limit.
## @item @qcode{"blacklist"}, @qcode{"whitelist"}
## n x n logical: edges forbidden (posterior 0) and required (posterior 1).
## @item @qcode{"prior"}
## @qcode{"size"} (default): a parent set of s nodes weighs 1 / nchoosek (n - 1, s), so every
## parent-set size is equally likely a priori; @qcode{"uniform"}: every allowed parent set
## weighs the same.
## @item @qcode{"family_posteriors"}
## true to return the posterior of each node's parent sets in @var{info} (default false; exact
## path only).
## @item @qcode{"verbose"}
## print one line per stage (scores, subset sums, forward and backward sums, each node) with its
## time, and for the sampler a progress line every 3 seconds with the iterations done and the
## largest rhat so far.  On by default when the work is long (exact: an estimate above 2 s, from
## about 23 variables at 10,000 records, sooner with more records or parents; the sampler: from
## 30 variables on); @code{false} silences it.
## @item @qcode{"method"}
## @qcode{"auto"} (default): the sampler when one of its own options below is given
## (@qcode{"chains"}, @qcode{"iterations"}, @qcode{"burn_in"}, @qcode{"thin"}, @qcode{"seed"},
## @qcode{"candidates"}, @qcode{"rounds"}, @qcode{"samples"}, @qcode{"parallel"}), otherwise exact up to 24 variables (seconds, under
## 2 GB) or when @qcode{"family_posteriors"} is given, the sampler beyond; @qcode{"exact"};
## @qcode{"mcmc"}.
## @end table
##
## Both paths take @qcode{"arity"}, @qcode{"method"}, @qcode{"score"}, @qcode{"ess"},
## @qcode{"max_parents"}, @qcode{"blacklist"}, @qcode{"whitelist"}, @qcode{"prior"} and
## @qcode{"verbose"}; the exact path also @qcode{"family_posteriors"}, the sampler its options
## below.  An option of the other path is refused by name (identifier
## @code{dagkernels:edge_posteriors:not_for_method}), never ignored.
##
## The sampler (order MCMC) weighs orders as the exact path does, over the plus-one families:
## each node's parent sets are the subsets of its candidates with at most one parent from
## outside them, so a parent the candidates leave out can still win a node's posterior mass, and
## its posteriors converge to the exact ones over those families (where every node may take
## every other as a candidate, to the exact ones).  Per node a table of 2^K doubles for its K
## candidates and one more per outside parent that can carry weight (n x 2^K x (n - K) doubles
## at most; an outside parent whose sets weigh less than 1e-4 of the node's in every order is left
## out).  Its options:
## @table @asis
## @item @qcode{"chains"}
## independent chains, each on a thread of its own (default 4).
## @item @qcode{"iterations"}, @qcode{"burn_in"}, @qcode{"thin"}
## moves per chain (default 50000 n up to 50 variables, 12500 per variable beyond), those before the first sample (default a quarter) and
## between two samples (default: about 2000 samples per chain).
## @item @qcode{"seed"}
## a finite number (default 1): the same seed repeats the result, on any number of threads.
## @item @qcode{"candidates"}
## an n x n logical, true at (j, i) when j may be a parent of i, taken as it is (still widened by
## one outside parent), or a number K where growth starts: per node its parents and children in
## a greedy search (@code{learn_dag}) first, then the strongest single-parent gains.  By default
## every other node where the tables of the whole space fit (n x 2^(n - 1) doubles within 2 GB and
## the memory the system can give: up to 24 variables), otherwise K is the most (4 to 20) that
## keep the plus-one tables in their plain form (n x 2^K x (n - K) doubles) within 512 MB and the
## families to score within 8 million.  From K the candidates grow by posterior mass: after
## each short pilot run (a tenth of the iterations), every outside parent that carries at least
## 1% of a node's sampled mass joins its candidates, the largest shares first, the tables within
## 512 MB (or what they took before) and the memory the system can give, until no node grows.
## Whitelisted edges must be candidates.
## @item @qcode{"rounds"}
## the most pilot runs of that growth (default 8, at most 100; 0 for none).
## @item @qcode{"samples"}
## S DAGs, one per sampled order (spread over the chains), each node's parent set drawn from the
## weights that the order allows: @var{info}.dags, n x n x S logical.
## @item @qcode{"parallel"}
## @qcode{"none"} (default) or @qcode{"mpi"}: under @code{mpirun -n P octave-cli @dots{}}, every
## process passes all the records and the same options, and the chains (those of the pilot runs
## too) are shared out over the processes in blocks of consecutive chains (where there are more
## processes than chains, the last ones run none and wait); they meet where lost chains restart, and every process
## returns the whole result, the same bits as one process with the same seed (all but
## @var{info}.time), for any P.  Only rank 0 prints progress lines.  A failure on one process
## stops every process with the error @code{process_failed}, naming that process.  Refused,
## saying what to install, in a build without MPI.
## @end table
##
## @var{info} holds @code{logZ} (the log of the total weight), @code{families} (the number of
## parent sets weighed), @code{time} (seconds of each stage: @code{scores}, @code{transforms},
## @code{forward}, @code{backward}, @code{nodes}, @code{total}) and, when asked for,
## @code{family_posteriors}: an n x 1 struct array whose element i has @code{parents} (one
## parent set per row, node numbers padded with 0) and @code{posterior} (a column, summing to 1).
##
## @var{info}.method says which path ran.  The sampler's @var{info} holds @code{candidates}
## (n x n logical, the final ones) and @code{initial_candidates} (where growth started),
## @code{outside} (n x n logical: the outside parents whose families were weighed),
## @code{boundary} (1 x n: per node the posterior mass its families with a parent from outside
## its candidates carry in the final sample; above 0.05 for some node, the warning
## @code{dagkernels:edge_posteriors:candidate_boundary} names the nodes and what to do),
## @code{rhat} (n x n: the potential scale reduction factor of each edge's
## indicator over the chains, NaN where it never changes), @code{score_rhat} (the same of the
## chains' sampled order scores) and @code{score_means} (per chain), @code{acceptance} (per chain),
## @code{chain_posteriors} (n x n x chains), @code{indicator_means}, @code{best_order} and
## @code{best_score} (the highest-weight order seen), @code{chain_best_scores},
## @code{restarted} (per chain: true where, after the burn-in, a chain caught in a mode of no
## weight, its best order below e^-20 of the best chain's, took its samples from that chain's best
## order instead), @code{dags} when asked for, the settings
## used, @code{rounds} (pilot runs) and @code{time} (@code{candidates}, @code{scores},
## @code{tables}, @code{chains}, @code{total}).
##
## Exact time grows as n^2 2^n and memory as n 2^(n-1) doubles: about 1 s and 0.1 GB for 20 variables,
## half a minute and 8 GB for 26.  A problem that does not fit in the memory the system can give is
## refused with the amount it needs.  The sums run in a fixed order, so the result is the same on
## any number of threads.
##
## Errors carry identifiers @code{dagkernels:edge_posteriors:<reason>}: data and options as
## @code{learn_dag} refuses them, an unknown prior, more than 30 variables, or more parent sets
## than can be scored (lower @qcode{"max_parents"}).
##
## @example
## data = [1 1 1; 2 2 2; 2 2 1; 1 1 1; 2 2 2; 1 2 2];
## [post, info] = edge_posteriors (data, "max_parents", 2);
## @end example
## @seealso{learn_dag, score_dag, orderPosteriors, orderMcmc, familyScores}
## @end deftypefn
function [post, info] = edge_posteriors (data, varargin)
  if (nargin < 1)
    print_usage ();
  endif
  ## Under mpirun, a failure on one process alone stops every process rather than leave them
  ## waiting for it.
  [guarded, out] = dagk.mpi_guard ("edge_posteriors", @edge_posteriors, nargout, [{data}, varargin]);
  if (guarded)
    [post, info] = out{:};
    return;
  endif
  clock0 = tic ();
  allowed = {"method", "arity", "score", "ess", "max_parents", "blacklist", "whitelist", "prior", ...
             "family_posteriors", "verbose", "chains", "iterations", "burn_in", "thin", "seed", ...
             "candidates", "rounds", "samples", "parallel"};
  [data, opts, given] = dagk.learn_options ("edge_posteriors", data, allowed, varargin{:});
  opts.family_posteriors = isequal (opts.family_posteriors, true);
  if (isempty (opts.prior))
    opts.prior = "size";
  endif
  [N, n] = size (data);
  method = choose_method (opts.method, n, given);
  dagk.method_options ("edge_posteriors", method, fieldnames (given)');
  if (strcmp (method, "mcmc"))
    [post, info] = mcmc_path (data, opts, n);
    return;
  endif
  report = dagk.progress_line ("edge_posteriors", opts.verbose,
                          dagk.exact_seconds (N, n, opts.max_parents));
  report.clock = clock0;
  prior = opts.prior;
  wantFamilies = opts.family_posteriors;

  [child, parents, masks] = dagk.exact_families ("edge_posteriors", n, opts);
  scores = familyScores (data, opts.arity, child, parents, opts.score, opts.ess);
  scores += confidence.log_prior (prior, n, sum (parents > 0, 2));
  info.method = "exact";
  info.logZ = [];
  info.families = numel (child);
  info.time.scores = toc (clock0);
  dagk.progress_line (report, "scored %d families of %d variables", numel (child), n);

  [post, info.logZ, famPost, t] = orderPosteriors (n, child, masks, scores, report.on);
  info.time.transforms = t(1);
  info.time.forward = t(2);
  info.time.backward = t(3);
  info.time.nodes = t(4);
  info.time.total = toc (clock0);
  if (wantFamilies)
    info.family_posteriors = struct ("parents", cell (n, 1), "posterior", cell (n, 1));
    for i = 1:n
      mine = child == i;
      info.family_posteriors(i).parents = parents(mine, :);
      info.family_posteriors(i).posterior = famPost(mine);
    endfor
  endif
  dagk.progress_line (report, "done");
endfunction

## "auto": the sampler when one of its own options is given (or beyond the exact sizes), the
## exact sums when family_posteriors is given (the exact path's own) or where they take seconds
## and fit in memory.
function method = choose_method (method, n, given)
  ## Up to this many variables the exact path takes seconds and under 2 GB.
  kMostAutoExact = 24;
  if (! strcmp (method, "auto"))
    return;
  endif
  sampler = setdiff (dagk.method_options ("edge_posteriors", "mcmc"),
                     dagk.method_options ("edge_posteriors", "exact"));
  if (any (isfield (given, sampler)))
    method = "mcmc";
  elseif (isfield (given, "family_posteriors") || n <= kMostAutoExact)
    method = "exact";
  else
    method = "mcmc";
  endif
endfunction

function [post, info] = mcmc_path (data, opts, n)
  ## The sampler's runs take seconds from this many variables on.
  kLongRun = 30;
  report = dagk.progress_line ("edge_posteriors", opts.verbose, n >= kLongRun);
  [post, info] = confidence.mcmc_posteriors (data, opts, report);
endfunction

%!test
%! ## The sampler on four variables: near the exact answer, with its diagnostics.
%! rand ("seed", 4);
%! a = 1 + (rand (400, 1) < 0.5);
%! b = a; f = rand (400, 1) < 0.15; b(f) = 3 - b(f);
%! data = [a, b, 1 + (rand (400, 2) < 0.5)];
%! [exact, ie] = edge_posteriors (data);
%! assert (ie.method, "exact");
%! [post, info] = edge_posteriors (data, "method", "mcmc", "iterations", 40000, "samples", 5);
%! assert (post, exact, 0.03);
%! assert (size (info.rhat), [4 4]);
%! assert (size (info.dags), [4 4 5]);
%!error <method must be "auto", "exact" or "mcmc", not "greedy"> edge_posteriors ([1 2; 2 1], "method", "greedy")
%!error <edge_posteriors: option "chains" is not used by the "exact" method; its options are: arity, method, score, ess, max_parents, blacklist, whitelist, prior, verbose, family_posteriors> edge_posteriors ([1 2; 2 1], "method", "exact", "chains", 2)
%!error <the whitelisted edge 1 -. 2 is not among the candidates>
%! edge_posteriors ([1 2; 2 1], "method", "mcmc", "whitelist", logical ([0 1; 0 0]), "candidates", false (2))

## Two variables: the posterior of each direction is its share of the three graphs' weights
## under the size prior (the empty graph and one edge each way).
%!test
%! data = [1 1; 2 2; 2 2; 1 1; 1 2; 2 2];
%! [post, info] = edge_posteriors (data);
%! s = @(g) exp (score_dag (g, data));
%! w = [s(zeros (2)) * 2, s([0 1; 0 0]), s([0 0; 1 0])];   # the empty graph lies in both orders
%! assert (post, [0 w(2); w(3) 0] / sum (w), 1e-9);
%! assert (info.logZ, log (sum (w)), 1e-9);
%! assert (info.families, 4);
%! [~, info] = edge_posteriors (data, "family_posteriors", true, "prior", "uniform");
%! assert (sum (info.family_posteriors(2).posterior), 1, 1e-12);

## Required and forbidden edges, and a short call that prints nothing.
%!test
%! data = [1 1 1; 2 2 2; 2 2 1; 1 1 1; 2 2 2; 1 2 2];
%! white = false (3);
%! white(1, 2) = true;
%! black = false (3);
%! black(2, 3) = true;
%! out = evalc ("post = edge_posteriors (data, 'whitelist', white, 'blacklist', black);");
%! assert (out, "");
%! assert (post(1, 2), 1, 1e-12);
%! assert (post(2, 3), 0);

%!error <Invalid call> edge_posteriors ()
%!error <edge_posteriors: prior must be "size" or "uniform"> edge_posteriors ([1 1; 2 2], "prior", "flat")
%!error <edge_posteriors: family_posteriors must be true or false \(1 or 0\), not "yes"> edge_posteriors ([1 1; 2 2], "family_posteriors", "yes")
%!error <edge_posteriors: family_posteriors must be true or false> edge_posteriors ([1 1; 2 2], "family_posteriors", NaN)
%!error <edge_posteriors: option "start" does not exist> edge_posteriors ([1 1; 2 2], "start", false (2))
%!error <edge_posteriors: data\(1,2\) is NaN, a missing value> edge_posteriors ([1 NaN; 2 2])
%!error <edge_posteriors: 31 variables are more than the 30> edge_posteriors (ones (2, 31), "method", "exact")
%!test
%! try
%!   edge_posteriors ([1 1; 2 2], "prior", "flat");
%! catch err
%!   assert (err.identifier, "dagkernels:edge_posteriors:option_value");
%! end_try_catch

%!demo
%! ## Records of the chain 1 -> 2 -> 3 with a fourth variable of its own: the posteriors find the
%! ## two links; their directions, which the data cannot tell apart, are split by the order prior.
%! rand ("seed", 1);
%! N = 2000;
%! a = 1 + (rand (N, 1) < 0.4);
%! b = ifelse_flip (a, 0.1);
%! c = ifelse_flip (b, 0.15);
%! data = [a, b, c, 1 + (rand (N, 1) < 0.5)];
%! [post, info] = edge_posteriors (data, "max_parents", 2);
%! printf ("P(row -> column), log Z = %.2f\n", info.logZ);
%! disp (round (100 * post) / 100);
%! printf ("1 - 2 linked: %.3f, 2 - 3 linked: %.3f, 1 - 3 linked: %.3f\n",
%!         post(1, 2) + post(2, 1), post(2, 3) + post(3, 2), post(1, 3) + post(3, 1));
%!
%! function y = ifelse_flip (x, p)
%!   ## x with each value switched (1 <-> 2) with probability p.
%!   flip = rand (size (x)) < p;
%!   y = x;
%!   y(flip) = 3 - x(flip);
%! endfunction
