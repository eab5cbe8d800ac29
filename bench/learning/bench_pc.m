## bench_pc (build)
## Benchmark of constraint-based and hybrid learning from 10,000 records:
##   octave-cli --norc --eval "addpath ('bench', 'bench/learning'); bench_pc ('build')"
## with the plug-ins built in the folder `build`; the package functions come from inst/ and the
## random networks from tests/refs/random_network.m (arities 2-4, up to 4 parents, seed 5;
## records by sample_bn, seed 1). Prints, for learn_pc on the shared networks of bench/data
## (asia, sachs, child, insurance) with their columns in three orders (as given, reversed, and a
## random permutation, seed 7), the fastest of two runs, the class SHD to the true graph's, whether
## the result is a CPDAG (cpdag (pdag_to_dag (C)) == C) and whether the three orders gave the same
## class; on a network of pathfinder's shape (pathfinder_shape.m: 109 variables, one of 63 values),
## its time, tests per size and skeleton, with the rule of too few records per degree of freedom
## and without it (sets of up to 3 nodes: larger ones do not finish without the rule); on 37 and
## 223 variables, the fastest of three runs, its tests, the skeleton's precision and recall and the
## SHD between its class and the true graph's; for the hybrid search on 223 variables, its time and
## its score against the true graph's; then the independence tests alone against the same tests
## counted with accumarray.
function bench_pc (build)
  if (nargin < 1)
    build = "build";
  endif
  here = fileparts (mfilename ("fullpath"));
  top = fileparts (fileparts (here));
  addpath (fullfile (make_absolute_filename (build), "mex"));
  addpath (fullfile (top, "inst"));
  addpath (fullfile (top, "bench"), fullfile (top, "tests", "refs"));
  nRecords = 10000;
  printf ("constraint-based and hybrid learning from %d records; load average at start: %s\n",
          nRecords, strtrim (fileread ("/proc/loadavg")));
  for name = {"asia", "sachs", "child", "insurance"}
    net = read_bif (fullfile (top, "bench", "data", [name{1} ".bif"]));
    data = sample_bn (net, nRecords, 1);
    arity = cellfun (@numel, net.states);
    n = numel (arity);
    rand ("state", 7);
    orders = {1:n, n:-1:1, randperm(n)};
    line = sprintf ("learn_pc, %-9s (%2d variables):", name{1}, n);
    classes = {};
    for o = 1:3
      p = orders{o};
      back(p) = 1:n;
      [secs, C, info] = fastest (2, @() learn_pc (data(:, p), "arity", arity(p), "verbose", false));
      C = C(back, back);
      classes{o} = C;
      c = compare_graphs (net.dag, C, "cpdag", true);
      line = [line sprintf(" order %d %.3f s SHD %d%s%s;", o, secs, c.shd,
                           ifelse_text (is_class (C), "", " NOT A CPDAG"),
                           ifelse_text (info.repaired > 0, sprintf (" (repaired, %d added)", info.added), ""))];
      clear back;
    endfor
    printf ("%s same class in every order: %s\n", line,
            ifelse_text (isequal (classes{:}), "yes", "NO"));
  endfor

  net = pathfinder_shape (1);
  data = sample_bn (net, nRecords, 1);
  arity = cellfun (@numel, net.states);
  for rule = {{}, {"min_records_per_df", 0, "max_cond", 3}}
    clock0 = tic ();
    [C, info] = learn_pc (data, "arity", arity, "verbose", false, rule{1}{:});
    secs = toc (clock0);
    c = compare_graphs (net.dag, C, "cpdag", true);
    A = C | C';
    printf ("learn_pc, pathfinder's shape (109 variables, up to 63 values)%s: %.2f s, %d tests (per size %s; too few records %s), node 1 keeps %d of %d neighbours, skeleton precision %.3f recall %.3f, class SHD %d of %d edges, CPDAG: %s\n",
            ifelse_text (isempty (rule{1}), "", ", without the rule, sets of up to 3"), secs,
            info.tests, mat2str (info.tests_per_level), mat2str (info.too_few), nnz (A(1, :)),
            nnz (net.dag(1, :) | net.dag(:, 1)'), c.precision, c.recall, c.shd, c.reference_edges,
            ifelse_text (is_class (C), "yes", "NO"));
  endfor

  cases = struct ();
  for n = [37 223]
    saved = rand ("state");
    rand ("state", 3);
    ar = 2 + floor (rand (1, n) * 3);
    rand ("state", saved);
    net = random_network (n, 4, ar, 5);
    data = sample_bn (net, nRecords, 1);
    arity = cellfun (@numel, net.states);
    [secs, C, info] = fastest (3, @() learn_pc (data, "arity", arity, "verbose", false));
    c = compare_graphs (net.dag, C, "cpdag", true);
    printf ("learn_pc, %3d variables: %6.3f s, %7d tests (sets up to %d), skeleton precision %.3f recall %.3f, class SHD %d of %d edges, CPDAG: %s\n",
            n, secs, info.tests, info.max_level, c.precision, c.recall, c.shd, c.reference_edges,
            ifelse_text (is_class (C), "yes", "NO"));
    cases.(sprintf ("n%d", n)) = struct ("data", data, "arity", arity, "net", net);
  endfor

  c = cases.n223;
  truth = score_dag (c.net.dag, c.data, "arity", c.arity);
  [secs, g, info] = fastest (2, @() learn_dag (c.data, "arity", c.arity, "method", "hybrid",
                                              "max_parents", 4, "verbose", false));
  cmp = compare_graphs (c.net.dag, g);
  printf ("hybrid, 223 variables: %6.3f s (skeleton %.2f s, %d pairs; tabu %.2f s; climb over every pair %.2f s), score %.1f, true graph %.1f, gap %.3f%%, SHD %d\n",
          secs, info.candidates.time, info.candidates.pairs, info.time.search, info.time.polish,
          info.score, truth, 100 * (truth - info.score) / abs (truth), cmp.shd);

  ## The tests alone: 2000 tests given two nodes, the plug-in against accumarray.
  d = cases.n37.data;
  ar = cases.n37.arity;
  rand ("state", 7);
  m = 2000;
  T = zeros (m, 4);
  for t = 1:m
    T(t, :) = randperm (37, 4);
  endfor
  [tPlug, p] = fastest (3, @() ciTests (d, ar, T(:, 1), T(:, 2), T(:, 3:4), "g2"));
  [tOct, q] = fastest (1, @() octave_tests (d, ar, T));
  assert (p, q, 1e-9);
  old = getenv ("OMP_NUM_THREADS");
  setenv ("OMP_NUM_THREADS", "1");
  tOne = fastest (3, @() ciTests (d, ar, T(:, 1), T(:, 2), T(:, 3:4), "g2"));
  setenv ("OMP_NUM_THREADS", old);
  printf ("ciTests, %d G^2 tests given 2 nodes: %.1f ms (one thread %.1f ms), accumarray %.0f ms: %.1fx faster (%.1fx on one thread)\n",
          m, 1e3 * tPlug, 1e3 * tOne, 1e3 * tOct, tOct / tPlug, tOct / tOne);
endfunction

function ok = is_class (C)
  try
    ok = isequal (cpdag (pdag_to_dag (C)), C);
  catch
    ok = false;
  end_try_catch
endfunction

function t = ifelse_text (cond, yes, no)
  if (cond)
    t = yes;
  else
    t = no;
  endif
endfunction

## The fastest of `repeats` runs of f, and the outputs of the last.
function [secs, varargout] = fastest (repeats, f)
  secs = Inf;
  for r = 1:repeats
    clock0 = tic ();
    [varargout{1:max (1, nargout - 1)}] = f ();
    secs = min (secs, toc (clock0));
  endfor
endfunction

function p = octave_tests (d, ar, T)
  p = zeros (rows (T), 1);
  for t = 1:rows (T)
    x = T(t, 1);  y = T(t, 2);  S = T(t, 3:4);
    z = sub2ind (ar(S), d(:, S(1)), d(:, S(2)));
    N = accumarray ([d(:, x), d(:, y), z], 1, [ar(x), ar(y), prod(ar(S))]);
    g = 0;
    df = 0;
    for s = 1:size (N, 3)
      M = N(:, :, s);
      ns = sum (M(:));
      if (ns == 0)
        continue;
      endif
      a = sum (M, 2);
      b = sum (M, 1);
      E = a * b / ns;
      in = M > 0;
      g += 2 * sum (M(in) .* log (M(in) ./ E(in)));
      df += (nnz (a) - 1) * (nnz (b) - 1);
    endfor
    if (df > 0 && g > 0)
      p(t) = gammainc (g / 2, df / 2, "upper");
    else
      p(t) = 1;
    endif
  endfor
endfunction
