## call = fuzz_call (seed, batch, k, names)
## Call k of a batch: a short list of steps (plug-in name, arguments, number of outputs) drawn
## from a generator seeded by (seed, batch, k) alone, so that any call can be made again on its
## own. A third of the calls are well formed, a third are well formed with one or two small
## changes, and the rest take arbitrary arguments in any number from 0 to 5. An argument may be
## a reference (fuzz_ref) to the output of an earlier step of the same call or to a count-tree
## handle of the batch's history, resolved when the step runs.
function call = fuzz_call (seed, batch, k, names)
  rand ("twister", [seed, batch, k]);
  name = names{randi(numel (names))};
  if (rand (1) < 0.03)
    call.steps = {step("clear", {fuzz_pick({"growCountTree", "queryCountTree", "printCountTree"})}, 0)};
    call.mode = "clear";
    return;
  endif
  mode = randi (3);
  if (mode == 3)
    call.steps = {step(name, wild_args (), randi ([0 3]))};
    call.mode = "wild";
    return;
  endif
  steps = valid_steps (name);
  call.mode = "valid";
  if (mode == 2)
    call.mode = "mutated";
    for m = 1:randi (2)
      steps{end} = mutate_step (steps{end});
    endfor
  endif
  call.steps = steps;
endfunction

## check, when given, names a function check (args, out) of a well-formed step: "" when its
## outputs are right, otherwise what is wrong (fuzz_batch logs it as a wrong result).
function s = step (name, args, nout, check = "")
  s = struct ("name", name, "args", {args}, "nout", nout, "check", check);
endfunction

function args = wild_args ()
  args = cell (1, randi ([0 5]));
  for i = 1:numel (args)
    if (rand (1) < 0.15)
      args{i} = hist_ref ();
    else
      args{i} = fuzz_wild ();
    endif
  endfor
endfunction

## A count-tree handle from the batch's history: live, stale, unloaded or forged from one.
function r = hist_ref ()
  r = struct ("fuzz_ref", "hist", "index", randi (8), ...
              "op", fuzz_pick ({"same", "same", "plus", "minus", "double", "int32", "pair", ...
                                "empty", "max", "zero", "high"}));
endfunction

function s = mutate_step (s)
  switch (randi (8))
    case {1, 2, 3, 4}
      if (! isempty (s.args))
        i = randi (numel (s.args));
        if (! isstruct (s.args{i}) || ! isfield (s.args{i}, "fuzz_ref"))
          try
            s.args{i} = fuzz_mutate (s.args{i});
          catch
            s.args{i} = fuzz_wild ();
          end_try_catch
        else
          s.args{i} = hist_ref ();
        endif
      endif
    case 5
      if (! isempty (s.args))
        s.args{randi(numel (s.args))} = fuzz_wild ();
      endif
    case 6
      s.args = s.args(1:randi ([0 numel(s.args)]));
    case 7
      s.args{end + 1} = fuzz_wild ();
    otherwise
      s.nout = randi ([0 3]);
  endswitch
endfunction

## Well-formed calls, as the callers of each plug-in make them.
function steps = valid_steps (name)
  switch (name)
    case "growCountTree"
      [d, ar] = tree_data ();
      args = {d, ar};
      if (rand (1) < 0.7)
        args{3} = randi ([0 4]);
      endif
      steps = {step(name, args, 1)};
    case "queryCountTree"
      [d, ar] = tree_data ();
      grow = step ("growCountTree", {d, ar, randi([0 4])}, 1);
      m = randi ([0 columns(d)]);
      vars = sort (randperm (columns (d), m));
      if (rand (1) < 0.5)
        vars = vars(:);
      endif
      handle = struct ("fuzz_ref", "step", "index", 1, "op", "same");
      if (rand (1) < 0.2)
        handle = hist_ref ();
      endif
      steps = {grow, step(name, {handle, vars, ar(vars)}, 1)};
      if (rand (1) < 0.15)      # the handle outlives a rebuild of its pool or the module
        steps = {grow, step("growCountTree", {d, ar, grow.args{3}}, 1), steps{2}};
      elseif (rand (1) < 0.15)
        steps = {grow, step("clear", {"growCountTree"}, 0), steps{2}};
      endif
    case "printCountTree"
      [d, ar] = tree_data (3, 6);
      steps = {step("growCountTree", {d, ar, randi([0 4])}, 1), ...
               step(name, {struct("fuzz_ref", "step", "index", 1, "op", "same")}, 0)};
    case "treeSlotCount"
      steps = {step(name, {}, 1)};
    case "pairLogSum"
      a = log_values (fuzz_shape ());
      b = reshape (log_values ([1, numel(a)]), fuzz_pick ({[1, numel(a)], [numel(a), 1]}));
      steps = {step(name, {a, b}, 1)};
    case "vectorLogSum"
      steps = {step(name, {log_values(fuzz_shape ())}, 1)};
    case {"forwardOrderSums", "backwardOrderSums"}
      n = randi ([0 7]);
      steps = {step(name, {log_values([2^n, n])}, 1)};
    case "combineOrderSums"
      n = randi ([0 6]);
      steps = {step(name, {randi([0 max(n - 1, 0)]), log_values([2^n, 1]), log_values([2^n, 1])}, 1)};
    case "graphToText"
      steps = {step(name, {random_graph(randi ([0 12]), false)}, 1)};
    case "textToGraph"
      n = randi ([0 12]);
      if (rand (1) < 0.5)
        steps = {step("graphToText", {random_graph(n, false)}, 1), ...
                 step(name, {struct("fuzz_ref", "step", "index", 1, "op", "same"), n}, 1)};
      else          # a text of the right length, which a change can make short
        text = char (randi ([1 255], 1, ceil ((n^2 - n) / 8)));
        steps = {step(name, {text, n}, 1)};
      endif
    case "graphFingerprint"
      steps = {step(name, {random_graph(randi ([0 12]), false)}, randi ([1 2]))};
    case {"loopIfAdded", "loopIfFlipped"}
      n = randi ([1 12]);
      steps = {step(name, {random_graph(n, rand (1) < 0.15), randi(n), randi(n)}, 1)};
    case "extendParentSets"
      list = uint32 (randi ([0 2^16], 1, randi ([0 8])));
      steps = {step(name, {list, randi([0 31])}, 1)};
    case "logGammaFn"
      x = abs (log_values (fuzz_shape ()));
      args = {x};
      if (rand (1) < 0.5)
        args{2} = fuzz_pick ({randi([-1 5]), 2.5, 1});
      endif
      steps = {step(name, args, 1)};
    case "tupleToLinear"
      sizes = fuzz_pick ({randi([1 4], 1, randi ([0 4])), 2 * ones(1, randi ([1 5])), ...
                          randi([1 2], 1, randi ([1 5]))});
      r = randi ([0 6]);
      subs = ones (r, numel (sizes));
      for j = 1:numel (sizes)
        subs(:, j) = randi (sizes(j), r, 1);
      endfor
      steps = {step(name, {sizes, subs}, 1)};
    case "valueTally"
      x = randi (6, fuzz_shape ());
      args = {x};
      if (rand (1) < 0.5)
        args{2} = max ([x(:); 0]) + randi ([0 2]);
      endif
      steps = {step(name, args, 1)};
    case "evidenceSlice"
      steps = {step(name, evidence_args (), 1)};
    case "eliminateVariables"
      steps = {step(name, network_args (), randi ([1 2]))};
    case "familyScores"
      [d, ar] = tree_data ();
      n = columns (d);
      m = randi ([0 6]);
      child = randi (max (n, 1), m, 1);
      parents = zeros (m, randi ([0 3]));
      for f = 1:m        # distinct parents that are not the child, padded with zeros
        others = setdiff (randperm (max (n, 1)), child(f));
        k = min (columns (parents), numel (others));
        parents(f, 1:k) = others(1:k);
      endfor
      args = {d, ar, child, parents, fuzz_pick({"bdeu", "k2", "bic", "BDeu", "K2"})};
      if (rand (1) < 0.7)       # an ess now and then at the ends of the positive range
        args{6} = fuzz_pick ({1 + rand(1), 10^(600 * rand(1) - 300), realmin, realmax, 5e-324});
      endif
      steps = {step(name, args, 1)};
    case "ciTests"
      [d, ar] = tree_data ();
      n = columns (d);
      m = randi ([0 6]) * (n >= 2);
      x = zeros (m, 1);
      y = zeros (m, 1);
      given = zeros (m, randi ([0 3]));
      for t = 1:m        # distinct nodes per test, the set padded with zeros
        nodes = randperm (n);
        x(t) = nodes(1);
        y(t) = nodes(2);
        k = min (columns (given), n - 2);
        given(t, 1:k) = nodes(3:2 + k);
      endfor
      args = {d, ar, x, y, given};
      if (rand (1) < 0.7)
        args{6} = fuzz_pick ({"g2", "x2", "G2", "X2"});
      endif
      steps = {step(name, args, randi ([1 3]))};
    case "mpiInfo"
      steps = {step(name, {}, randi ([1 3]))};
    case "mpiBarrier"
      steps = {step(name, {}, 0)};
    case {"mpiBroadcast", "mpiGather", "mpiSum"}
      x = fuzz_pick ({randn(3, 2), int16([1 -2 3]), true(2), zeros(0, 3), single(4), "ab", uint64(7)});
      if (strcmp (name, "mpiSum") && ischar (x))
        x = double (x);
      endif
      args = {x};
      if (strcmp (name, "mpiBroadcast") && rand (1) < 0.5)
        args{2} = 0;
      endif
      steps = {step(name, args, 1)};
    case "mpiShards"
      ## Off again at once: a fuzzed familyScores call must not run sharded.
      steps = {step(name, {false}, 1)};
    case "mpiStatus"
      steps = {step(name, {fuzz_pick({"", "a failure"})}, randi ([1 3]))};
    case "subsetTransform"
      ## Up to 2^8 rows mostly; now and then 2^15 to 2^18 rows, tables of several of the
      ## kernel's blocks, with few distinct values so that ties decide most masks.
      if (rand (1) < 0.8)
        x = log_values ([2^randi([0 8]), randi([1 2])]);
      else
        x = floor (4 * rand (2^randi ([15 18]), 1));
      endif
      form = fuzz_pick ({"sum", "max"});
      nout = randi ([1 2]);
      check = "";
      if (strcmp (form, "max") && nout == 2)
        check = "fuzz_check_argmax";
      endif
      steps = {step(name, {x, form, fuzz_pick({"subsets", "supersets"})}, nout, check)};
    case {"orderPosteriors", "bestDag"}
      [n, child, parents] = exact_families ();
      steps = {step(name, {n, child, parents, log_values([1, numel(child)])}, randi ([1 3]))};
    case "orderSearch"
      ## The same lists with the parents as rows of node numbers.
      [n, child, masks] = exact_families ();
      parents = zeros (numel (child), 2);
      for f = 1:numel (child)
        p = find (bitget (masks(f), 1:n));
        parents(f, 1:numel (p)) = p;
      endfor
      steps = {step(name, {n, child, parents, log_values([1, numel(child)]), 10}, randi ([1 4]))};
    case "orderMcmc"
      ## Every node's sets of at most two parents among all the others, as node numbers, with
      ## finite weights and now and then -Inf (which can leave a random order weight 0). Calls
      ## in a cell literal are written without a blank: a blank there splits a call in two.
      n = randi ([1 5]);
      child = [];
      parents = zeros (0, 2);
      for i = 1:n
        for mask = 0:2^n - 1
          if (! bitget (mask, i) && sum (bitget (mask, 1:n)) <= 2)
            p = find (bitget (mask, 1:n));
            child(end + 1, 1) = i;
            parents(end + 1, :) = [p, zeros(1, 2 - numel (p))];
          endif
        endfor
      endfor
      w = 10 * randn (numel (child), 1);
      w(rand (numel (child), 1) < 0.2) = -Inf;
      steps = {step(name, {!eye(n), child, parents, w, randi([1 4]), randi([1 300]), 0, 1, ...
                           randi(9), randi([0 3])}, randi ([1 9]))};
    otherwise
      steps = {step(name, wild_args (), 1)};
  endswitch
endfunction

## Discrete data for a count tree: small enough that the tree stays small.
function [d, ar] = tree_data (maxcols = 6, maxrows = 25)
  c = randi ([0 maxcols]);
  ar = randi ([1 fuzz_pick({2, 3, 5})], 1, c);
  d = zeros (randi ([0 maxrows]), c);
  for v = 1:c
    d(:, v) = randi (ar(v), rows (d), 1);
  endfor
endfunction

## Every parent set of at most two parents for each of up to five nodes, as node masks.
function [n, child, parents] = exact_families ()
  n = randi ([0 5]);
  child = [];
  parents = [];
  for i = 1:n
    for mask = 0:2^n - 1
      if (! bitget (mask, i) && sum (bitget (mask, 1:n)) <= 2)
        child(end + 1) = i;
        parents(end + 1) = mask;
      endif
    endfor
  endfor
endfunction

## Log-space values, now and then with the log-space zero, NaN or a large gap.
function x = log_values (sz)
  x = 10 * randn (sz);
  k = rand (sz) < 0.1;
  x(k) = fuzz_pick ({-Inf, Inf, NaN, 200, -200, 0});
endfunction

## A random acyclic graph on n nodes (or, when asked, one with a cycle through some nodes).
function g = random_graph (n, cyclic)
  p = randperm (n);
  g = triu (rand (n) < fuzz_pick ({0.2, 0.5, 0.9}), 1);
  g = double (g(p, p));
  if (cyclic && n > 0)
    a = randi (n);
    b = randi (n);
    g(a, b) = 1;
    g(b, a) = 1;
  endif
endfunction

## A table over 1 to 3 discrete dimensions, its domain and a partly set evidence cell array.
## A small random network as tables and a DAG, evidence on some nodes and one or two targets.
function args = network_args ()
  n = randi ([1 6]);
  dag = triu (rand (n) < 0.4, 1);
  order = randperm (n);
  dag = dag(order, order);
  card = randi ([1 3], 1, n);
  tables = cell (1, n);
  for i = 1:n
    w = rand ([card(i), card(dag(:, i)'), 1]);
    tables{i} = w ./ sum (w, 1);
  endfor
  evidence = NaN (1, n);
  seen = rand (1, n) < 0.4;
  evidence(seen) = ceil (rand (1, nnz (seen)) .* card(seen));
  free = find (! seen);
  if (isempty (free))
    free = 1;
  endif
  target = free(randperm (numel (free), min (numel (free), randi (2))));
  args = {tables, dag, evidence, target};
endfunction

function args = evidence_args ()
  nd = randi (3);
  sizes = randi ([1 3], 1, nd);
  domain = sort (randperm (8, nd));
  cells = prod (sizes);
  keep = find (rand (cells, 1) < 0.6);
  cpt = sparse (keep, 1, rand (numel (keep), 1), cells, 1);
  ev = cell (1, max (domain) + randi ([0 2]));
  for v = domain
    if (rand (1) < 0.5)
      ev{v} = randi (sizes(domain == v) + (rand (1) < 0.1));
    endif
  endfor
  args = {struct("CPT", cpt, "sizes", sizes), domain, ev};
endfunction

