## fit_cpts: each table entry against a count made record by record, the prior's effect, and the
## network it makes going through write_bif and read_bif.

%!function t = reference_table (data, arity, i, pa, ess)
%!  r = arity(i);
%!  rp = arity(pa);
%!  q = prod (rp);
%!  t = zeros ([r, rp, 1]);
%!  for c = 1:q
%!    sub = cell (1, max (1, numel (pa)));
%!    [sub{:}] = ind2sub ([rp, 1], c);
%!    sub = [sub{:}](1:numel (pa));
%!    match = true (rows (data), 1);
%!    for p = 1:numel (pa)
%!      match &= data(:, pa(p)) == sub(p);
%!    endfor
%!    for k = 1:r
%!      t(k + r * (c - 1)) = (nnz (match & data(:, i) == k) + ess / (r * q)) / (nnz (match) + ess / q);
%!    endfor
%!  endfor
%!endfunction

%!test
%! rand ("state", 3);
%! arity = [3 2 4 2 3];
%! dag = false (5);
%! dag([1 2], 3) = true;
%! dag([3 1 5], 4) = true;
%! dag(2, 5) = true;
%! data = 1 + floor (rand (200, 5) .* arity);
%! data(:, 3) = min (data(:, 3), 3);     # state 4 of variable 3 never occurs
%! for ess = [1 7.5]
%!   net = fit_cpts (dag, int8 (data), "ess", ess, "arity", arity);
%!   assert (net.dag, dag);
%!   for i = 1:5
%!     pa = find (dag(:, i))';
%!     want = reference_table (data, arity, i, pa, ess);
%!     assert (size (net.cpt{i}), size (want));
%!     assert (net.cpt{i}, want, 1e-14);
%!     assert (sum (net.cpt{i}, 1), ones (size (sum (want, 1))), 1e-14);
%!   endfor
%! endfor
%! assert (net.names, {"X1", "X2", "X3", "X4", "X5"});
%! assert (net.states{3}, {"1", "2", "3", "4"});
%! ## Without "arity", each column's largest value.
%! assert (cellfun ("numel", fit_cpts (dag, data).states), [3 2 3 2 3]);

## No records: every table uniform.  Names and states as read_records gives them, out to BIF.
%!test
%! net = fit_cpts ([0 1; 0 0], zeros (0, 2), "names", {"a", "b"}, "states", {{"x", "y", "z"}, {"u", "v"}});
%! assert (net.cpt{1}, ones (3, 1) / 3);
%! assert (net.cpt{2}, ones (2, 3) / 2);
%! file = [tempname() ".bif"];
%! write_bif (net, file);
%! back = read_bif (file);
%! delete (file);
%! assert (back.names, {"a", "b"});
%! assert (back.states, net.states);
%! assert (back.cpt, net.cpt, 1e-15);

%!test
%! d = [1 2; 2 1];
%! fail ("fit_cpts ([0 1; 1 0], d)", "DAG has a cycle: 1 -> 2 -> 1");
%! fail ("fit_cpts ([0 1; 0 0; 0 0], d)", "DAG must be an n x n matrix");
%! fail ("fit_cpts ([0 1; 0 0], [1 2; 2 3], 'arity', [2 2])", "data\\(2,2\\) is 3, outside 1..2");
%! fail ("fit_cpts ([0 1; 0 0], [1 2; 0.5 1])", "data\\(2,1\\) is 0.5, a fraction");
%! fail ("fit_cpts ([0 1; 0 0], [1 NaN; 1 1])", "data\\(1,2\\) is NaN, a missing value");
%! fail ("fit_cpts ([0 1; 0 0], d, 'ess', 0)", "ess must be a positive finite number, not 0");
%! fail ("fit_cpts ([0 1; 0 0], d, 'names', {'a'})", "names must be a cell of 2 names, not a cell of size 1x1");
%! fail ("fit_cpts ([0 1; 0 0], d, 'states', {{'a','b'}, {'c'}})", "data\\(1,2\\) is 2, outside 1..1");
%! fail ("fit_cpts ([0 1; 0 0], d, 'size', 1)", 'option "size" does not exist');
%! wide = false (4); wide(1:3, 4) = true;
%! fail ("fit_cpts (wide, ones (2, 4), 'arity', [1000 1000 1000 2])", "more than 2\\^27");
