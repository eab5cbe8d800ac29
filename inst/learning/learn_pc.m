## -*- texinfo -*-
## @deftypefn  {} {@var{C} =} learn_pc (@var{data})
## @deftypefnx {} {[@var{C}, @var{info}] =} learn_pc (@var{data}, @var{name}, @var{value}, @dots{})
## Learns the equivalence class of a Bayesian network from discrete data by tests of conditional
## independence: the PC algorithm in its order-independent (stable) form.
##
## @var{data} is records x variables, any numeric class, each value a whole number 1..arity of
## its column.  @var{C} is an n x n logical partially directed graph: @code{C(i, j) & ! C(j, i)}
## is a directed edge i -> j, @code{C(i, j) & C(j, i)} an undirected edge i - j.
##
## The skeleton: from the complete graph, at conditioning-set sizes 0, 1, 2, @dots{} every edge
## i - j is tested for independence of i and j given each set of that size among the neighbours
## of i, and among those of j (the other left out), and removed when a test's p-value exceeds
## @qcode{"alpha"}, or when the test has fewer than @qcode{"min_records_per_df"} records per
## degree of freedom: then it counts as independence whatever its p-value (the heuristic used with
## PC and MMHC, Tsamardinos, Brown and Aliferis, 2006: such a test has no power to trust, and with
## the degrees of freedom of the strata that occur its G^2 rejects far too often).  The
## neighbour sets of a size are frozen before its tests (PC-stable), and all of a size's tests run
## in one @code{ciTests} call, on the machine's cores.  A size that would need more than
## @qcode{"max_tests"} tests is not started: the skeleton stands as the sizes before it left it,
## with the warning @code{dagkernels:learn_pc:test_budget} and @code{info.stopped}.
##
## Then the v-structures: i -> z <- j for non-adjacent i and j with a common neighbour z that lies
## in fewer than half of the sets that separated them (the majority rule), laid down strongest
## first (by the largest p-value that separated i and j, as in PC-Max), those of equal strength
## together.  A v-structure is dropped whole when an arrow of it would reverse an arrow already
## laid down or close a directed cycle with them, or when it and one of equal strength orient an
## edge both ways.  The arrows and the undirected rest then form a pattern; @var{C} is the class
## it stands for (the CPDAG of a DAG with its skeleton and v-structures: what Meek's rules 1 to 3
## complete it to).  When the pattern has no such DAG (the v-structures found, with the rest
## undirected, cannot all hold: an undirected cycle of four without a chord, say), it is
## repaired: a DAG of the skeleton is built that keeps every arrow and adds the fewest
## v-structures at each step where it must add some, and @var{C} is its CPDAG
## (@code{info.repaired}, @code{info.added}).  So @var{C} is always a CPDAG:
## @code{cpdag (pdag_to_dag (C))} is @var{C}.  Every choice depends on the records, not on the
## order of the columns (a repair orders the columns by their contents), so the whole result does
## not either, as long as no two columns are equal.
##
## Options (names in any case):
## @table @asis
## @item @qcode{"alpha"}
## the significance level of the tests, strictly between 0 and 1; default 0.05.
## @item @qcode{"test"}
## @qcode{"g2"} (default, the likelihood-ratio G^2) or @qcode{"x2"} (Pearson's X^2), both with
## the degrees of freedom of the strata that occur (see @code{ciTests}).
## @item @qcode{"max_cond"}
## the largest conditioning set, a whole number of at least 0, or @code{Inf} (default).
## @item @qcode{"min_records_per_df"}
## a test with fewer records than this times its degrees of freedom counts as independence; a
## finite number of at least 0, default 5 (the usual rule of five per cell of the chi-square
## approximation; 0 turns the rule off).
## @item @qcode{"max_tests"}
## the most tests of one conditioning-set size, a whole number of at least 1 or @code{Inf};
## default 10^7 (about a minute of tests of 10,000 records on 15 cores).  With @code{Inf}, a size
## of more than 10^8 tests is refused.
## @item @qcode{"arity"}
## one arity per column; by default each column's largest value.
## @item @qcode{"parallel"}
## @qcode{"none"} (default) or @qcode{"mpi"}: under @code{mpirun -n P octave-cli @dots{}}, each
## process passes its own block of the records (the same columns), and the counts behind every
## test are summed over the processes: every process returns what one process holding all the
## blocks returns (the same p-values to the bit where one process counts the test's table densely, at most min (records, 2^22) cells; to rounding past it).  Every process must pass the same options.  Refused, saying what to
## install, in a build without MPI.
## @item @qcode{"verbose"}
## print one line per conditioning-set size, with its tests and the edges left.  On by default
## when the work is long (records times variables squared above 10^8).
## @end table
##
## @var{info} holds @code{tests} (the number of tests made), @code{tests_per_level} (1 x levels,
## from size 0), @code{too_few} (1 x levels: the tests of each size with p-values of at most alpha
## that too few records made independences), @code{max_level} (the largest size tested),
## @code{stopped} (the size that max_tests left unstarted, -1 for none), @code{sepsets} (n x n
## cell: @code{sepsets@{i, j@}} is the separating set with the largest p-value for a pair found
## independent, empty for an adjacent pair and for one separated by the empty set),
## @code{separated} (n x n logical: the pairs found independent), @code{v_structures} (those laid
## down), @code{dropped} (those not laid down) with @code{dropped_why} (their numbers by reason:
## @code{reverse}, @code{cycle}, @code{tie}), @code{ambiguous} (triples a tie of the majority rule
## left unoriented), @code{conflicts} (edges that v-structures of equal strength oriented both
## ways), @code{repaired} (the nodes the repair placed, 0 when none was needed), @code{added}
## (the v-structures of @var{C} beyond those laid down: made by the repair), and @code{time}
## (seconds of @code{check}, @code{skeleton}, @code{orient} and @code{total}).
##
## Errors: alpha outside (0, 1), an unknown test, a max_cond that is not a whole number of at least
## 0 or Inf, a min_records_per_df that is not a finite number of at least 0, a max_tests that is
## not a whole number of at least 1 or Inf, data and arity as @code{learn_dag} checks them, an
## option that does not exist, and (with max_tests Inf) a conditioning-set size that would need
## more than 10^8 tests (lower max_cond).
##
## @example
## rand ("state", 1);
## a = 1 + (rand (5000, 1) < 0.5);   b = 1 + (rand (5000, 1) < 0.5);
## c = 1 + (rand (5000, 1) < 0.1 + 0.4 * (a == 2) + 0.4 * (b == 2));
## C = learn_pc ([a b c])            # the collider 1 -> 3 <- 2
## @end example
## @seealso{learn_dag, ciTests, compare_graphs, cpdag}
## @end deftypefn
function [C, info] = learn_pc (data, varargin)
  if (nargin < 1)
    print_usage ();
  endif
  ## Under mpirun, a failure on one process alone stops every process rather than leave them
  ## waiting for it.
  [guarded, out] = dagk.mpi_guard ("learn_pc", @learn_pc, nargout, [{data}, varargin]);
  if (guarded)
    [C, info] = out{:};
    return;
  endif
  clock0 = tic ();
  allowed = {"arity", "alpha", "test", "max_cond", "verbose", "min_records_per_df", "max_tests", ...
             "parallel"};
  [data, opts] = dagk.learn_options ("learn_pc", data, allowed, varargin{:});
  if (isequal (opts.parallel, "mpi"))
    [opts, shards] = dagk.mpi_records ("learn_pc", opts);   # until learn_pc returns
  endif
  [N, n] = size (data);
  opts = check_options (opts);
  ## Records times variables squared: above this the tests take seconds.
  kLongWork = 1e8;
  report = dagk.progress_line ("learn_pc", opts.verbose, N * n * n > kLongWork);
  report.clock = clock0;
  info = struct ();
  info.time.check = toc (clock0);

  clock1 = tic ();
  [A, sep] = dagk.pc_skeleton (data, opts.arity, opts.alpha, opts.test, opts.max_cond,
                               report.on, "learn_pc", opts.min_records_per_df, opts.max_tests);
  info.time.skeleton = toc (clock1);

  clock1 = tic ();
  ## The repair's choices between nodes follow the columns' data keys, not their numbers.
  [~, order] = dagk.column_keys (data, opts.arity);
  [C, orient] = learning.pc_orient (A, sep, order);
  info.time.orient = toc (clock1);

  info.tests = sep.tests;
  info.tests_per_level = sep.per_level;
  info.max_level = sep.level;
  info.too_few = sep.too_few;
  info.stopped = sep.stopped;
  [info.sepsets, info.separated] = best_sets (sep, n);
  info.v_structures = orient.v_structures;
  info.dropped = orient.dropped;
  info.ambiguous = orient.ambiguous;
  info.dropped_why = orient.dropped_why;
  info.conflicts = orient.conflicts;
  info.repaired = orient.repaired;
  info.added = orient.added;
  info.time.total = toc (clock0);
  dagk.progress_line (report, "%d tests, %d edges (%d directed), %d v-structures", info.tests,
                 nnz (C | C') / 2, nnz (C & ! C'), info.v_structures);
endfunction

## The defaults of the options not given (dagk.learn_options has checked those given).
function opts = check_options (opts)
  if (isempty (opts.alpha))
    opts.alpha = 0.05;
  endif
  if (isempty (opts.test))
    opts.test = "g2";
  endif
  if (isempty (opts.max_cond))
    opts.max_cond = Inf;
  endif
  if (isempty (opts.min_records_per_df))
    opts.min_records_per_df = 5;
  endif
  if (isempty (opts.max_tests))
    opts.max_tests = 1e7;
  endif
endfunction

## Per separated pair, the separating set of the largest p-value (the first such test on a tie).
function [sepsets, separated] = best_sets (sep, n)
  sepsets = cell (n);
  separated = false (n);
  if (isempty (sep.rows))
    return;
  endif
  key = sub2ind ([n, n], sep.rows(:, 1), sep.rows(:, 2));
  separated(key) = true;
  separated |= separated';
  ## A pair is removed at one size only: those removed by the empty set keep an empty entry.
  some = find (any (sep.rows(:, 3:end) > 0, 2));
  if (isempty (some))
    return;
  endif
  [~, order] = sortrows ([key(some), -sep.p(some), some]);
  order = some(order);
  first = order([true; diff(key(order)) != 0]);
  for r = first'
    S = sep.rows(r, 3:end);
    S = S(S > 0);
    i = sep.rows(r, 1);
    j = sep.rows(r, 2);
    sepsets{i, j} = S;
    sepsets{j, i} = S;
  endfor
endfunction

## A collider and a chain sampled with many records: the collider's arrows are found, the chain
## stays undirected (its class has no directed edge), and the separating set is the middle node.
%!test
%! rand ("state", 2);
%! N = 20000;
%! a = 1 + (rand (N, 1) < 0.5);
%! b = 1 + (rand (N, 1) < 0.4);
%! c = 1 + (rand (N, 1) < 0.1 + 0.4 * (a == 2) + 0.4 * (b == 2));
%! [C, info] = learn_pc ([a b c]);
%! assert (C, logical ([0 0 1; 0 0 1; 0 0 0]));
%! assert (info.v_structures, 1);
%! assert (info.separated, logical ([0 1 0; 1 0 0; 0 0 0]));
%! assert (isempty (info.sepsets{1, 2}));
%! d = 1 + (rand (N, 1) < 0.2 + 0.6 * (a == 2));
%! e = 1 + (rand (N, 1) < 0.8 - 0.6 * (d == 2));
%! [C, info] = learn_pc ([a d e], "test", "x2");
%! assert (C, logical ([0 1 0; 1 0 1; 0 1 0]));
%! assert (info.sepsets{1, 3}, 2);
%! assert (info.tests_per_level(1), 3);

## Meek's first rule: a collider's arrow points on down a chain (1 -> 3 <- 2, 3 - 4 gives 3 -> 4).
%!test
%! rand ("state", 5);
%! N = 20000;
%! a = 1 + (rand (N, 1) < 0.5);
%! b = 1 + (rand (N, 1) < 0.4);
%! c = 1 + (rand (N, 1) < 0.1 + 0.4 * (a == 2) + 0.4 * (b == 2));
%! d = 1 + (rand (N, 1) < 0.15 + 0.7 * (c == 2));
%! C = learn_pc ([a b c d]);
%! assert (C, logical ([0 0 1 0; 0 0 1 0; 0 0 0 1; 0 0 0 0]));
%! ## max_cond 0 keeps 1 - 4 and 2 - 4, which only the set {3} separates.
%! [C0, info] = learn_pc ([a b c d], "max_cond", 0);
%! assert (info.max_level, 0);
%! assert (nnz (C0 | C0') / 2, 5);

%!error <alpha must be a number strictly between 0 and 1, not 0> learn_pc ([1 2; 2 1], "alpha", 0)
%!error <alpha must be a number strictly between 0 and 1, not 1.5> learn_pc ([1 2; 2 1], "alpha", 1.5)
%!error <test must be "g2" or "x2", not "fisher"> learn_pc ([1 2; 2 1], "test", "fisher")
%!error <max_cond must be a whole number of at least 0, or Inf, not -1> learn_pc ([1 2; 2 1], "max_cond", -1)
%!error <option "beta" does not exist> learn_pc ([1 2; 2 1], "beta", 1)
%!test
%! try
%!   learn_pc ([1 2; 2 1], "alpha", NaN);
%! catch err
%!   assert (err.identifier, "dagkernels:learn_pc:option_value");
%! end_try_catch
%! try
%!   learn_pc ([1 2; 2 1], "test", 3);
%! catch err
%!   assert (err.identifier, "dagkernels:learn_pc:option_value");
%! end_try_catch

%!demo
%! ## Records of the collider a -> c <- b with c -> d: the tests separate a and b (given no
%! ## node), and a from d given c; the collider is oriented, and so is c -> d.
%! rand ("state", 1);
%! N = 5000;
%! u = rand (N, 4);
%! a = 1 + (u(:, 1) < 0.5);
%! b = 1 + (u(:, 2) < 0.5);
%! c = 1 + (u(:, 3) < 0.1 + 0.4 * (a == 2) + 0.4 * (b == 2));
%! d = 1 + (u(:, 4) < 0.2 + 0.6 * (c == 2));
%! [C, info] = learn_pc ([a b c d]);
%! C
%! printf ("%d tests\n", info.tests);
