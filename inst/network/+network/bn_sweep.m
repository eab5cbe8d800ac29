## out = network.bn_sweep (model, X, keep, counts)
## Exact inference for every record of X (records x n, NaN where missing), in as few batches of
## network.bn_batch as serve: the records without gaps are one batch; of the others, identical
## records are done once, with their count as weight; a pattern of missing values shared by many
## records is one batch, in which its observed variables are sliced out of the tables; the
## records of rare patterns go together into one batch with indicator tables for their values,
## when the whole network's clusters are small enough for that to cost less than a batch per
## pattern.
##
## out.logp (records x 1) and out.joint (records x states of keep) as network.bn_batch gives them,
## per record of X; with counts, out.counts{i} the expected counts of family i over all records.
function out = bn_sweep (model, X, keep, counts)
  ## A batch costs about as much Octave work as this many table entries, so that a pattern is
  ## worth a batch of its own once it has this many records.
  perBatch = 2e5;
  ownBatch = 16;
  R = rows (X);
  K = prod (model.arity(keep));
  opts = struct ("caller", model.caller, "counts", counts);
  gaps = isnan (X);
  gaps(:, keep) = false;
  whole = ! any (gaps, 2);
  acc = struct ("logp", zeros (R, 1), "joint", zeros (R, K), "counts", {{}});
  ## Records without gaps need no grouping: one table lookup per variable serves them all.
  if (any (whole))
    r = find (whole);
    opts.weights = ones (numel (r), 1);
    acc = network.bn_gather (acc, network.bn_batch (model, X(r, :), keep, opts), r);
  endif
  rest = find (! whole);
  if (! isempty (rest))
    key = X(rest, :);
    key(isnan (key)) = 0;
    [~, first, back] = unique (key, "rows");
    w = accumarray (back, 1);
    U = X(rest(first), :);
    [P, ~, pid] = unique (isnan (U), "rows");
    size_p = accumarray (pid, 1);
    groups = {};
    rare = find (size_p < ownBatch);
    if (numel (rare) > 1)
      pool = find (ismember (pid, rare));
      plan = network.bn_batch (model, U(pool, :), keep, setfield (opts, "plan", true));
      if (plan.big <= 2^27 && plan.cost < numel (rare) * perBatch)
        groups{end+1} = pool;
        size_p(rare) = 0;
      endif
    endif
    for p = find (size_p' > 0)
      groups{end+1} = find (pid == p);
    endfor
    each = struct ("logp", zeros (rows (U), 1), "joint", zeros (rows (U), K), "counts", {{}});
    for g = 1:numel (groups)
      r = groups{g};
      opts.weights = w(r);
      each = network.bn_gather (each, network.bn_batch (model, U(r, :), keep, opts), r);
    endfor
    each.logp = each.logp(back);
    each.joint = each.joint(back, :);
    acc = network.bn_gather (acc, each, rest);
  endif
  out.logp = acc.logp;
  if (! isempty (keep))
    out.joint = acc.joint;
  endif
  out.counts = acc.counts;
endfunction

%!test
%! ## a -> b; records with and without gaps, some twice: counts as if each were done alone.
%! net = struct ("names", {{"a", "b"}}, "states", {{{"x", "y"}, {"u", "v"}}},
%!               "dag", logical ([0 1; 0 0]), "cpt", {{[0.4; 0.6], [0.9 0.2; 0.1 0.8]}});
%! model = network.bn_model (net, "f");
%! X = [1 1; NaN 2; 2 2; NaN 2; 1 NaN; 1 1];
%! out = network.bn_sweep (model, X, [], true);
%! post = [0.04 0.48] / 0.52;
%! assert (out.counts{1}, [3 + 2 * post(1); 1 + 2 * post(2)], 1e-14);
%! assert (out.counts{2}, [2 + 0.9, 0; 0.1 + 2 * post(1), 1 + 2 * post(2)], 1e-14);
%! assert (out.logp, log ([0.36; 0.52; 0.48; 0.52; 0.4; 0.36]), 1e-15);
%! one = network.bn_sweep (model, X, 1, false);
%! assert (one.joint([2 4], :), [post; post], 1e-15);
