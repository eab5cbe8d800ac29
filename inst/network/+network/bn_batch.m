## out = network.bn_batch (model, X, keep, opts)
## Exact inference by variable elimination for a batch of records at once.
##
## model is network.bn_model's; X is R x n, NaN where a value is not observed; keep (increasing node
## numbers, unobserved in every record) are the variables whose joint posterior is wanted. Every
## table carries the records as its first dimension (size 1 where no record's evidence touches
## it), so one elimination serves the whole batch. A variable observed in every record is sliced
## out of each table, record by record; one observed in some records only enters as a table of
## indicators. Without opts.counts, nodes that are neither kept nor observed nor ancestors of such
## are barren: summing them out gives 1, so they are left out first. Tables and messages are held
## as logs, so that a product of hundreds of small probabilities (a class node with hundreds of
## observed children) does not underflow; each message is shifted to sum 1 per record (the scale
## goes into the log-likelihood).
##
## opts fields: counts (also pass the elimination tree back down, Hugin-style, and add up each
## family's expected counts), weights (R x 1, the weight of each record in the counts), plan
## (only size the work), budget (entries of all clusters times records above which the batch is
## split), caller (for messages).
##
## out.logp: R x 1 log probability of each record's observed values (-Inf when impossible);
## out.joint: R x prod (states of keep) posterior of keep, first kept variable fastest (NaN rows
## for impossible records); out.counts{i}: the expected counts of family i in the layout of
## model.cpt{i}; with plan, out.cost (cluster entries times records) and out.big (largest table).
function out = bn_batch (model, X, keep, opts)
  maxEntries = 2^27;      # one table of 1 GB
  card = model.arity;
  n = model.n;
  R = rows (X);
  counts = isfield (opts, "counts") && opts.counts;
  seen = ! isnan (X);
  obsAll = all (seen, 1);
  obsAny = any (seen, 1);
  isKeep = false (1, n);
  isKeep(keep) = true;
  if (counts)
    rel = true (1, n);
  else
    rel = ancestors (model.dag, obsAny | isKeep);
  endif
  free = rel & ! obsAll;
  lambda = find (obsAny & ! obsAll & rel);

  ## The clusters are sized before any table is made.
  adj = false (n);
  relNodes = find (rel);
  for i = relNodes
    fam = model.fam{i};
    fr = fam(free(fam));
    adj(fr, fr) = true;
  endfor
  elim = find (free & ! isKeep);
  [order, csize] = network.elim_order (adj, card, elim);
  keepSize = prod (card(keep));
  total = sum (csize) + keepSize;
  big = max ([csize, keepSize]);
  if (isfield (opts, "plan") && opts.plan)
    out = struct ("cost", total * R, "big", big);
    return;
  endif
  if (big > maxEntries)
    dagk.fail (model.caller, "too_large",
               "exact inference needs a table of %.4g entries (%.3g GB); at most 2^27 are made",
               big, big * 8 / 2^30);
  endif
  budget = 2^25;
  if (isfield (opts, "budget"))
    budget = opts.budget;
  endif
  if (R > 1 && R * total > budget)
    out = in_chunks (model, X, keep, opts, max (1, floor (budget / total)));
    return;
  endif
  if (counts)
    w = opts.weights(:);
  endif

  ## Logs of the tables of the relevant families with the fully observed variables sliced out.
  cap = numel (relNodes) + numel (lambda) + numel (elim) + 1;
  fscope = cell (1, cap);
  ftab = cell (1, cap);
  mem = false (cap, n);
  alive = false (1, cap);
  nf = 0;
  logp = zeros (R, 1);
  home = zeros (1, n);
  hbase = cell (1, n);
  hoff = cell (1, n);
  cnt = cell (1, n);
  for i = relNodes
    fam = model.fam{i};
    t = model.cpt{i};
    if (numel (fam) > 1)
      t = permute (t, model.perm{i});
    endif
    sizes = card(fam);
    ob = obsAll(fam);
    fr = fam(! ob);
    if (any (ob))
      S = ones (R, numel (fam));
      S(:, ob) = X(:, fam(ob));
      base = tupleToLinear (sizes, S);
      if (isempty (fr))
        logp += log (reshape (t(base), R, 1));
        if (counts)
          cnt{i} = accumarray (base, w, [numel(t), 1]);
        endif
        continue;
      endif
      off = offsets (sizes, ! ob);
      T = reshape (log (t(base + off)), [R, card(fr), 1]);
    else
      base = [];
      off = [];
      T = reshape (log (t), [1, sizes, 1]);
    endif
    nf += 1;
    fscope{nf} = fr;
    ftab{nf} = T;
    mem(nf, fr) = true;
    alive(nf) = true;
    home(i) = nf;
    hbase{i} = base;
    hoff{i} = off;
  endfor
  for v = lambda
    L = zeros (R, card(v));
    r = find (seen(:, v));
    L(r, :) = -Inf;
    L(r + R * (X(r, v) - 1)) = 0;
    nf += 1;
    fscope{nf} = v;
    ftab{nf} = L;
    mem(nf, v) = true;
    alive(nf) = true;
  endfor

  ## Collect: eliminate in order, each message to the pool of tables.
  pos = zeros (1, n);
  consumed = zeros (1, cap);
  msgOf = zeros (1, n);
  if (counts)
    psi = cell (1, n);
    pscope = cell (1, n);
    mtab = cell (1, n);
  endif
  for v = order
    fs = find (mem(:, v)' & alive);
    [s, t] = multiply (fscope, ftab, fs, card, pos);
    alive(fs) = false;
    consumed(fs) = v;
    pos(s) = 1:numel (s);
    k = pos(v);
    ms = s;
    ms(k) = [];
    msg = reshape (log_sum (t, k + 1), [rows(t), card(ms), 1]);
    z = log_sum (msg(:, :), 2);
    logp += z;
    z(z == -Inf) = 0;
    msg -= z;
    if (counts)
      psi{v} = t;
      pscope{v} = s;
      mtab{v} = msg;
    endif
    if (! isempty (ms))
      nf += 1;
      fscope{nf} = ms;
      ftab{nf} = msg;
      mem(nf, ms) = true;
      alive(nf) = true;
      msgOf(v) = nf;
    endif
  endfor

  out.logp = logp;
  if (! isempty (keep))
    nf += 1;
    fscope{nf} = keep;
    ftab{nf} = zeros ([1, card(keep), 1]);
    alive(nf) = true;
    [~, t] = multiply (fscope, ftab, find (alive), card, pos);
    J = reshape (t, rows (t), []);
    z = log_sum (J, 2);
    out.logp += z;
    J = exp (J - z);
    if (rows (J) < R)
      J = repmat (J, R, 1);
    endif
    out.joint = J;
  endif
  if (! counts)
    return;
  endif

  ## Distribute: each cluster's belief from its parent's, down the elimination tree.
  bel = cell (1, n);
  for v = fliplr (order)
    b = psi{v};
    psi{v} = [];
    if (msgOf(v))
      u = consumed(msgOf(v));
      ms = fscope{msgOf(v)};
      m = marginal (bel{u}, pscope{u}, ms, card);
      ratio = log (m) - reshape (mtab{v}, rows (mtab{v}), []);
      ratio(isnan (ratio)) = -Inf;    # 0/0: a configuration the evidence rules out
      shape = ones (1, numel (pscope{v}) + 1);
      shape(1) = rows (ratio);
      in = ismember (pscope{v}, ms);
      shape([false, in]) = card(ms);
      b = b + reshape (ratio, [shape, 1]);
    endif
    top = max (b(:, :), [], 2);
    top(top == -Inf) = 0;
    b = exp (b - top);
    z = sum (b(:, :), 2);
    z(z == 0) = 1;
    bel{v} = b ./ z;
  endfor
  for i = relNodes
    if (home(i))
      f = home(i);
      c = consumed(f);
      M = reshape (marginal (bel{c}, pscope{c}, fscope{f}, card), [], prod (card(fscope{f})));
      if (rows (M) < R)
        M = repmat (M, R, 1);
      endif
      if (isempty (hbase{i}))
        cnt{i} = (w' * M)';
      else
        cnt{i} = accumarray (reshape (hbase{i} + hoff{i}, [], 1), reshape (w .* M, [], 1),
                             [prod(card(model.fam{i})), 1]);
      endif
    endif
    cnt{i} = ipermute (reshape (cnt{i}, [card(model.fam{i}), 1]), model.perm{i});
  endfor
  out.counts = cnt;
endfunction

## The nodes of mask and all their ancestors.
function rel = ancestors (dag, mask)
  rel = mask;
  front = mask;
  while (any (front))
    up = any (dag(:, front), 2)' & ! rel;
    rel |= up;
    front = up;
  endwhile
endfunction

## 0-based offsets in a table of these sizes of every configuration of the free dimensions (the
## others at their first value), the first free dimension fastest.
function off = offsets (sizes, freeMask)
  stride = cumprod ([1, sizes(1:end-1)]);
  off = 0;
  for d = find (freeMask)
    off = off(:) + stride(d) * (0:sizes(d)-1);
  endfor
  off = off(:)';
endfunction

## The product of log tables fs over the union of their variables, in increasing order (the sum
## of their logs).
function [s, t] = multiply (fscope, ftab, fs, card, pos)
  in = false (1, numel (card));
  in([fscope{fs}]) = true;
  s = find (in);
  pos(s) = 1:numel (s);
  t = 0;
  for f = fs
    shape = ones (1, numel (s) + 1);
    shape(1) = rows (ftab{f});
    shape(1 + pos(fscope{f})) = card(fscope{f});
    t = t + reshape (ftab{f}, [shape, 1]);
  endfor
endfunction

## The log of the sum of exp (t) along dimension d, from its largest term so that nothing that
## matters underflows (-Inf where every term is -Inf).
function z = log_sum (t, d)
  top = max (t, [], d);
  top(top == -Inf) = 0;
  z = top + log (sum (exp (t - top), d));
endfunction

## A table over variables s summed down to the variables ms (a subset), as records x configurations.
function m = marginal (t, s, ms, card)
  drop = find (! ismember (s, ms));
  for d = fliplr (drop)
    t = sum (t, d + 1);
  endfor
  m = reshape (t, rows (t), []);
endfunction

## Split a batch that would make too large a set of tables.
function out = in_chunks (model, X, keep, opts, step)
  R = rows (X);
  out = struct ("logp", zeros (R, 1), "joint", zeros (R, prod (model.arity(keep))), "counts", {{}});
  w = [];
  if (isfield (opts, "weights"))
    w = opts.weights(:);
  endif
  for a = 1:step:R
    r = a:min (R, a + step - 1);
    if (! isempty (w))
      opts.weights = w(r);
    endif
    out = network.bn_gather (out, network.bn_batch (model, X(r, :), keep, opts), r);
  endfor
  if (isempty (keep))
    out = rmfield (out, "joint");
  endif
  if (! (isfield (opts, "counts") && opts.counts))
    out = rmfield (out, "counts");
  endif
endfunction

%!shared model
%! ## a -> b: P(a) = [0.4 0.6], P(b | a) = [0.9 0.2; 0.1 0.8].
%! net = struct ("names", {{"a", "b"}}, "states", {{{"x", "y"}, {"u", "v"}}},
%!               "dag", logical ([0 1; 0 0]), "cpt", {{[0.4; 0.6], [0.9 0.2; 0.1 0.8]}});
%! model = network.bn_model (net, "f");
%!test
%! X = [1 2; NaN 2; 2 NaN; NaN NaN];
%! out = network.bn_batch (model, X, [], struct ("caller", "f"));
%! assert (out.logp, log ([0.04; 0.04 + 0.48; 0.6; 1]), 1e-15);
%! out = network.bn_batch (model, X(2, :), 1, struct ("caller", "f"));
%! assert (out.joint, [0.04 0.48] / 0.52, 1e-15);
%!test
%! ## Expected counts: a record with a gap adds its posterior, weighted.
%! out = network.bn_batch (model, [NaN 2; 1 1], [], struct ("caller", "f", "counts", true,
%!                                                       "weights", [2; 1]));
%! assert (out.counts{1}, [1 + 2 * 0.04 / 0.52; 2 * 0.48 / 0.52], 1e-14);
%! assert (out.counts{2}, [1, 0; 2 * 0.04 / 0.52, 2 * 0.48 / 0.52], 1e-14);
%!test
%! plan = network.bn_batch (model, [NaN NaN; NaN 1], [], struct ("caller", "f", "plan", true));
%! assert (plan.big, 4);
