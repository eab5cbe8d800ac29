## [data, opts, back] = dagk.in_rank_order (data, opts)
## The records and the options a search reads, with the columns in the order of their data keys
## (dagk.column_keys): node k of the result is column order(k) of data, so that a search breaking
## its ties by the lower node number breaks them by rank, alike in a file whose columns come in
## another order. The arity, the lists and, where given, the start graph and the candidates
## follow the columns; back (1 x n) puts a result back: dag(back, back), perNode(back).
function [data, opts, back] = in_rank_order (data, opts)
  n = columns (data);
  [~, order] = dagk.column_keys (data, opts.arity);
  back = zeros (1, n);
  back(order) = 1:n;
  data = data(:, order);
  opts.arity = opts.arity(order);
  for f = {"blacklist", "whitelist", "start", "candidates"}
    if (isfield (opts, f{1}) && isequal (size (opts.(f{1})), [n n]))
      opts.(f{1}) = opts.(f{1})(order, order);
    endif
  endfor
endfunction

%!test
%! data = [1 3 2; 2 1 2; 1 2 1];              # columns of arity 2, 3, 2
%! opts = struct ("arity", [2 3 2], "blacklist", logical ([0 1 0; 0 0 0; 0 0 0]),
%!                "whitelist", false (3));
%! [d, o, back] = dagk.in_rank_order (data, opts);
%! [~, order] = dagk.column_keys (data, [2 3 2]);
%! assert (d, data(:, order));
%! assert (o.arity, [2 3 2](order));
%! assert (o.blacklist(back, back), opts.blacklist);
%! assert (d(:, back), data);
