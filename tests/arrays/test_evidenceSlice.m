## evidenceSlice: against expanding the table to a full array and indexing it; refusals.

%!function r = ref_slice (T, domain, evidence)
%!  n = numel (domain);
%!  sz = [T.sizes(1:n)(:)' 1];
%!  F = zeros (prod (sz), 1);
%!  [i, ~, v] = find (T.CPT(:, 1));
%!  F(i) = v;
%!  F = reshape (F, sz);
%!  idx = repmat ({':'}, 1, n);
%!  for d = 1:n
%!    e = evidence{domain(d)};
%!    if (! isempty (e))
%!      idx{d} = fix (e(1));
%!      sz(d) = 1;
%!    endif
%!  endfor
%!  hit = cellfun (@(s, k) ischar (s) || (s >= 1 && s <= T.sizes(k)), idx, num2cell (1:n));
%!  if (all (hit))
%!    r = sparse (reshape (F(idx{:}), [], 1));
%!  else
%!    r = sparse (prod (sz), 1);
%!  endif
%!endfunction

%!shared T, ev
%! T.CPT = sparse ((1:6)');
%! T.sizes = [2 3];
%! ev = cell (1, 7);

%!test
%! e = ev; e{7} = 2;
%! r = evidenceSlice (T, [4 7], e);
%! assert (issparse (r));
%! assert (full (r), [3; 4]);
%!test
%! e = ev; e{4} = 2;
%! assert (full (evidenceSlice (T, [4 7], e)), [2; 4; 6]);
%!test
%! e = ev; e{4} = 2; e{7} = 3;
%! assert (full (evidenceSlice (T, [4 7], e)), 6);
%!test
%! ## An observed value beyond its dimension matches nothing.
%! e = ev; e{4} = 3;
%! r = evidenceSlice (T, [4 7], e);
%! assert (size (r), [3 1]);
%! assert (nnz (r), 0);
%!test
%! ## No observed node of the domain: the table's values unchanged, whatever their shape.
%! e = ev; e{1} = 1;
%! assert (evidenceSlice (T, [4 7], e), T.CPT);
%! U = T; U.CPT = sparse ([1 0; 0 2]);
%! assert (evidenceSlice (U, [4 7], ev), U.CPT);
%! ## An empty evidence element counts as unobserved.
%! e = ev; e{4} = [];
%! assert (evidenceSlice (T, [4 7], e), T.CPT);
%!test
%! U = T; U.CPT = sparse ([2; 5], 1, [0.25; 0.75], 6, 1);
%! e = ev; e{4} = 2;
%! r = evidenceSlice (U, [4 7], e);
%! assert (full (r), [0.25; 0; 0]);
%! assert (nzmax (r), 1);
%!test
%! ## Every reduced row selected: the capacity stays at the row count.
%! e = ev; e{4} = 1;
%! r = evidenceSlice (T, [4 7], e);
%! assert (full (r), [1; 3; 5]);
%! assert (nzmax (r), 3);
%!test
%! U.CPT = sparse (10 * (0:11)'); U.CPT(1) = 7; U.sizes = [2 3 2];
%! e = cell (1, 3); e{2} = 3;
%! assert (full (evidenceSlice (U, [1 2 3], e)), [40; 50; 100; 110]);

%!test
%! ## Random tables, densities and evidence against the full-array reference.
%! rand ("seed", 9);
%! for trial = 1:80
%!   n = 1 + mod (trial, 5);
%!   sizes = 1 + floor (4 * rand (1, n));
%!   cells = prod (sizes);
%!   T2.CPT = sprand (cells, 1, 0.1 + 0.9 * mod (trial, 2));
%!   T2.sizes = [sizes, 1+floor(3*rand(1, mod(trial, 2)))];   # extra sizes are unused
%!   domain = randperm (9, n);
%!   e = cell (1, 9);
%!   for d = find (rand (1, n) < 0.5)
%!     e{domain(d)} = 1 + floor ((sizes(d) + 0.5) * rand ()) + 0.3;   # sometimes beyond the size
%!   endfor
%!   r = evidenceSlice (T2, domain, e);
%!   ref = ref_slice (T2, domain, e);
%!   assert (size (r), size (ref));
%!   assert (full (r), full (ref));
%!   assert (issparse (r));
%! endfor

%!test
%! ## Other classes of domain, sizes and observed values are read by value.
%! e = ev; e{int8(7)} = int16 (2);
%! U = T; U.sizes = int32 ([2 3]);
%! assert (full (evidenceSlice (U, uint8 ([4 7]), e)), [3; 4]);

%!error <Usage: slice = evidenceSlice\(table, domain, evidence\)> evidenceSlice (struct ("CPT", sparse (1), "sizes", 1), 1)
%!error <table has no CPT field> evidenceSlice (struct ("sizes", [2 3]), [1 2], {1, []})
%!error <table has no sizes field> evidenceSlice (struct ("CPT", sparse ((1:6)')), [1 2], {1, []})
%!error <table must be a struct with fields CPT and sizes, not a double> evidenceSlice (5, [1 2], {1, []})
%!error <table.CPT must be a sparse double column, not a full double array> evidenceSlice (struct ("CPT", (1:6)', "sizes", [2 3]), [1 2], {1, []})
%!error <table.sizes has 1 elements; domain has 2, one size per node> evidenceSlice (struct ("CPT", sparse ((1:6)'), "sizes", 2), [1 2], {1, []})
%!error <domain\(2\) is 3; node numbers must lie in 1..2, the elements of evidence> evidenceSlice (struct ("CPT", sparse ((1:6)'), "sizes", [2 3]), [1 3], {1, []})
%!error <domain\(1\) is 0; node numbers must lie in 1..2> evidenceSlice (struct ("CPT", sparse ((1:6)'), "sizes", [2 3]), [0 1], {1, []})
%!error <table.CPT has an entry in row 7, beyond the 6 cells of table.sizes> evidenceSlice (struct ("CPT", sparse ((1:7)'), "sizes", [2 3]), [1 2], {1, []})
%!error <table.sizes give more than 2147483647 cells> evidenceSlice (struct ("CPT", sparse ((1:6)'), "sizes", [65536 32768]), [1 2], {1, []})
%!error <table.sizes\(2\) is 0; every size must be at least 1> evidenceSlice (struct ("CPT", sparse ((1:6)'), "sizes", [2 0]), [1 2], {1, []})
%!error <evidence must be a cell array, not a double> evidenceSlice (struct ("CPT", sparse ((1:6)'), "sizes", [2 3]), [1 2], [1 2])
%!error <evidence\{1\} holds a struct; an observed value must be a number> evidenceSlice (struct ("CPT", sparse ((1:6)'), "sizes", [2 3]), [1 2], {struct("a", 1), []})

%!test
%! ## 100000 dimensions of size 1 with only the last one observed: linear in the dimensions
%! ## (a pass per dimension over all those below it once took 8 s here).
%! n = 1e5;
%! T3 = struct ("CPT", sparse (1, 1, 0.5), "sizes", ones (1, n));
%! e = cell (1, n);
%! e{n} = 1;
%! tic;
%! r = evidenceSlice (T3, 1:n, e);
%! assert (toc < 2);
%! assert (issparse (r));
%! assert (full (r), 0.5);
%! e{n} = 2;
%! assert (nnz (evidenceSlice (T3, 1:n, e)), 0);
