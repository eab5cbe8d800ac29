## [A, sep] = dagk.pc_skeleton (data, arity, alpha, test, maxCond, verbose, caller, minPerDf, maxTests)
## The skeleton of the PC-stable algorithm (Colombo and Maathuis, 2014): starting from the complete
## graph, at conditioning-set sizes 0, 1, 2, ... each edge i - j is tested for i _||_ j | S with S
## every subset of that size of the neighbours of i or of j (the other left out), and removed when
## some test's p-value exceeds alpha. The neighbour sets of a level are frozen at its start, so a
## removal does not change the tests of the same level and the skeleton does not depend on the
## order of the columns; every test of a level goes to one ciTests call (a few, when there are
## very many). It stops when no edge has enough neighbours for the next size, or after maxCond.
##
## A test with fewer than minPerDf records per degree of freedom (of the strata that occur, as
## ciTests counts them) counts as independence whatever its p-value (default 0: never). A level
## that would need more than maxTests tests (default Inf) is not started: the skeleton stands as
## the levels before it left it, with the warning dagkernels:<caller>:test_budget; a level of
## more than 10^8 tests is refused (reason too_many_tests) when maxTests allows it.
##
## A is the n x n symmetric logical skeleton. sep describes the separation found:
##   rows    one row per separating test, [i j S] with i < j and S padded with 0 to the width of
##           the largest level, for every edge removed (all of its level's tests with p > alpha
##           or too few records)
##   p       their p-values
##   tests   the number of tests made; per_level: the number of each level (1 x levels)
##   too_few per level, the tests that had too few records and a p-value of at most alpha
##   level   the largest conditioning-set size tested (-1 when there was no edge to test)
##   stopped the level the budget left unstarted, with budget its number of tests; -1 and 0 when
##           the budget stopped nothing
function [A, sep] = pc_skeleton (data, arity, alpha, test, maxCond, verbose, caller, minPerDf, maxTests)
  if (nargin < 9)
    minPerDf = 0;
    maxTests = Inf;
  endif
  [N, n] = size (data);
  ## Tests of one ciTests call at most: a level with more is tested in several calls, so that
  ## the list of tests stays within a few hundred MB whatever the degrees.
  kTestsPerCall = 2e6;
  ## A level that needs more tests than this would run for hours: it is refused, not started.
  kMostTestsPerLevel = 1e8;
  A = ! eye (n);
  sepRows = {};
  sepP = {};
  perLevel = zeros (1, 0);
  fewPerLevel = zeros (1, 0);
  stopped = -1;
  budget = 0;
  level = 0;
  report = dagk.progress_line (caller, verbose, false);
  while (level <= maxCond)
    adj = A;
    deg = sum (adj, 2)';
    ## Node v's side of its edges: each neighbour w with each set of `level` other neighbours.
    counts = deg .* arrayfun (@(d) nchoosek_count (d - 1, level), deg);
    total = sum (counts);
    if (total == 0)
      break;
    endif
    if (total > maxTests)
      stopped = level;
      budget = total;
      warning (sprintf ("dagkernels:%s:test_budget", caller),
               "%s: conditioning sets of %d nodes would need up to %.3g tests, over max_tests (%s): the skeleton stops after sets of %d nodes, with %d edges\n",
               caller, level, total, dagk.value_text (maxTests), level - 1, nnz (A) / 2);
      break;
    endif
    if (total > kMostTestsPerLevel)
      if (strcmp (caller, "learn_pc"))
        advice = sprintf ("set max_cond to %d or less", level - 1);
      else
        advice = "the data are too dependent for a skeleton of tests; choose another method";
      endif
      dagk.fail (caller, "too_many_tests",
                 "conditioning sets of %d nodes would need up to %.3g tests (over %.3g); %s",
                 level, total, kMostTestsPerLevel, advice);
    endif
    levelTests = 0;
    levelFew = 0;
    nodes = find (counts > 0);
    batch = {};
    inBatch = 0;
    for k = 1:numel (nodes)
      batch{end+1} = side_tests (adj, nodes(k), level);
      inBatch += rows (batch{end});
      if (inBatch >= kTestsPerCall || k == numel (nodes))
        T = vertcat (batch{:});
        batch = {};
        inBatch = 0;
        if (isempty (T))
          continue;
        endif
        [p, ~, df] = ciTests (data, arity, T(:, 1), T(:, 2), T(:, 3:end), test);
        levelTests += rows (T);
        indep = p > alpha;
        few = ! indep & N < minPerDf * df;
        levelFew += nnz (few);
        indep |= few;
        if (any (indep))
          A(sub2ind ([n, n], T(indep, 1), T(indep, 2))) = false;
          A(sub2ind ([n, n], T(indep, 2), T(indep, 1))) = false;
          sepRows{end+1} = T(indep, :);
          sepP{end+1} = p(indep);
        endif
      endif
    endfor
    perLevel(end+1) = levelTests;
    fewPerLevel(end+1) = levelFew;
    dagk.progress_line (report, "sets of %d: %d tests (%d with too few records), %d edges left",
                        level, levelTests, levelFew, nnz (A) / 2);
    level += 1;
  endwhile
  width = 2 + max ([0, cellfun(@columns, sepRows) - 2]);
  for k = 1:numel (sepRows)
    sepRows{k}(:, end+1:width) = 0;
  endfor
  sep = struct ("rows", vertcat (zeros (0, width), sepRows{:}), "p", vertcat (zeros (0, 1), sepP{:}),
                "tests", sum (perLevel), "per_level", perLevel, "too_few", fewPerLevel,
                "level", numel (perLevel) - 1, "stopped", stopped, "budget", budget);
endfunction

function c = nchoosek_count (d, k)
  if (d < k)
    c = 0;
  else
    c = round (exp (gammaln (d + 1) - gammaln (k + 1) - gammaln (d - k + 1)));
  endif
endfunction

## The tests from node v's side, [min(v, w), max(v, w), S]: for each neighbour w, each set S of
## `level` other neighbours of v. A set that is also one of w's side (every member a neighbour of
## w) is left to the smaller of the two, so that no test is made twice.
function T = side_tests (adj, v, level)
  n = rows (adj);
  nb = find (adj(v, :));
  d = numel (nb);
  if (level == 0)
    w = nb(nb > v)';
    T = [repmat(v, numel (w), 1), w];
    return;
  endif
  K = nchoosek (nb, level);
  c = rows (K);
  Krep = repmat (K, d, 1);
  wrep = repelem (nb', c, 1);
  keep = ! any (Krep == wrep, 2);
  ## Sets of the larger endpoint that the smaller one also has.
  other = all (adj(wrep + n * (Krep - 1)), 2);
  keep &= (v < wrep) | ! other;
  T = [min(v, wrep(keep)), max(v, wrep(keep)), Krep(keep, :)];
endfunction

## A chain 1 -> 2 -> 3: every pair dependent on its own, 1 and 3 separated by 2. Each edge is
## tested once per set (3 marginal tests, then each edge given the third node once).
%!test
%! rand ("state", 1);
%! N = 5000;
%! a = 1 + (rand (N, 1) < 0.5);
%! b = 1 + (rand (N, 1) < 0.2 + 0.6 * (a == 2));
%! c = 1 + (rand (N, 1) < 0.2 + 0.6 * (b == 2));
%! [A, sep] = dagk.pc_skeleton ([a b c], [2 2 2], 0.05, "g2", Inf, false, "test");
%! assert (A, logical ([0 1 0; 1 0 1; 0 1 0]));
%! assert (sep.per_level, [3 3]);
%! assert (sep.rows, [1 3 2]);
%! assert (sep.level, 1);
%! [A, sep] = dagk.pc_skeleton ([a b c], [2 2 2], 0.05, "x2", 0, false, "test");
%! assert (A, ! eye (3));
%! assert (size (sep.rows), [0 2]);
