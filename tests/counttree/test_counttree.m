## growCountTree, queryCountTree and printCountTree from the host: the worked example, tables
## against accumarray, the printed text, argument classes, pools and refusals.

%!shared d, a
%! d = [1 1 1; 1 2 1; 2 2 2];
%! a = [2 2 2];

%!function t = direct_count (data, vars, ar)
%!  if (numel (vars) == 1)
%!    t = accumarray (data(:, vars), 1, [ar 1]);
%!  else
%!    t = accumarray (data(:, vars), 1, ar);
%!  endif
%!endfunction

%!test
%! h = growCountTree (d, a);
%! assert (class (h), "uint32");
%! assert (size (h), [1 1]);
%! t = queryCountTree (h, [1 2], [2 2]);
%! assert (t(:)', [1 0 1 1]);
%! assert (class (t), "double");
%! assert (queryCountTree (h, 3, 2), [2; 1]);
%! t = queryCountTree (h, [1 2 3], a);
%! assert (size (t), [2 2 2]);
%! assert (find (t)', [1 3 8]);
%! assert (queryCountTree (h, [1; 2], [2; 2]), queryCountTree (h, [1 2], [2 2]));
%! assert (queryCountTree (h, [], []), 3);

%!test
%! h = growCountTree (d, a);
%! want = ["AD 3 3 \n\tVARY 1 2 [0] \n\t\tNULL\n\t\tAD 1 2 \n\t\t\tVARY 2 2 [1] \n", ...
%!         "\t\t\t\tNULL\n\t\t\t\tNULL\n\t\t\tVARY 2 2 [2] \n\t\t\t\tNULL\n\t\t\t\tNULL\n", ...
%!         "\tVARY 2 2 [1] \n\t\tAD 1 1 \n\t\t\tVARY 1 2 [2] \n\t\t\t\tNULL\n\t\t\t\tNULL\n", ...
%!         "\t\tNULL\n\tVARY 1 2 [2] \n\t\tNULL\n\t\tAD 1 0 \n"];
%! assert (evalc ("printCountTree (h)"), want);
%! assert (numel (strfind (want, "\n")), 19);
%! h = growCountTree (zeros (0, 2), [2 3]);
%! assert (evalc ("printCountTree (h)"), ...
%!         "AD 0 2 \n\tVARY 1 2 [0] \n\t\tNULL\n\t\tNULL\n\tVARY 1 3 [1] \n\t\tNULL\n\t\tNULL\n\t\tNULL\n");
%! h = growCountTree (ones (4, 0), []);
%! assert (evalc ("printCountTree (h)"), "AD 4 0 \n");

## Seeded random data with correlated columns: every query of one to three variables against a
## direct count, in all five pools at once.
%!test
%! rand ("seed", 17);
%! for trial = 1:30
%!   n = floor (rand () * 400);
%!   m = 1 + floor (rand () * 6);
%!   ar = 1 + floor (rand (1, m) * 4);
%!   data = zeros (n, m);
%!   for v = 1:m
%!     data(:, v) = 1 + floor (rand (n, 1) * ar(v));
%!     if (v > 1)
%!       copy = rand (n, 1) < 0.6;
%!       data(copy, v) = min (data(copy, v - 1), ar(v));
%!     endif
%!   endfor
%!   pool = mod (trial, 5);
%!   h = growCountTree (data, ar, pool);
%!   for k = 1:min (3, m)
%!     sets = nchoosek (1:m, k);
%!     for s = 1:rows (sets)
%!       vars = sets(s, :);
%!       assert (queryCountTree (h, vars, ar(vars)), direct_count (data, vars, ar(vars)));
%!     endfor
%!   endfor
%! endfor

## Discrete data comes in many classes: each is read by value.
%!test
%! want = queryCountTree (growCountTree (d, a), [1 2 3], a);
%! for cls = {"uint8", "int32", "single", "int64", "uint16"}
%!   h = growCountTree (cast (d, cls{1}), cast (a, cls{1}), cast (1, cls{1}));
%!   assert (queryCountTree (h, cast ([1 2 3], cls{1}), cast (a, cls{1})), want);
%! endfor
%! h = growCountTree (logical ([1 1; 1 1; 1 1]), [1 1]);
%! assert (queryCountTree (h, [1 2], [1 1]), 3);
%! assert (queryCountTree (growCountTree (d, [2.7 2 2]), 1, 2.2), [2; 1]);

%!test
%! ## pool numbers are truncated toward zero
%! h4 = growCountTree (d, a, 4.9);
%! h0 = growCountTree (d, a, -0.5);
%! assert (queryCountTree (h4, 1, 2), [2; 1]);
%! assert (queryCountTree (h0, 1, 2), [2; 1]);
%! ## an empty pool number reads as pool 0
%! assert (queryCountTree (growCountTree (d, a, []), 2, 2), [1; 2]);
%! assert (treeSlotCount (), 5);

%!error <usage: growCountTree\( data, arities, \[MEMPOOL#\]\)> growCountTree (d)
%!error <usage: growCountTree\( data, arities, \[MEMPOOL#\]\)> growCountTree ()
%!error <poolNo.=POOLNUM: increase POOLNUM, the number of memory pools in growCountTree> growCountTree (d, a, 5)
%!error <poolNo.=POOLNUM: increase POOLNUM, the number of memory pools in growCountTree> growCountTree (d, a, Inf)
%!error <usage: growCountTree\( data, queryVars, arities\)> queryCountTree (growCountTree (d, a), 1)

%!test
%! cases = {
%!   @() growCountTree (d, a, -1),                 "pool number -1 is negative"
%!   @() growCountTree (d, a, NaN),                "pool number is NaN"
%!   @() growCountTree (d, a, "1"),                "pool number must be a numeric array"
%!   @() growCountTree ([1 3; 1 1], [2 2]),        "data value 3 in row 1, column 2 is not a whole number from 1 to its arity 2"
%!   @() growCountTree ([1 0], [2 2]),             "data value 0 in row 1, column 2"
%!   @() growCountTree ([1 1.5], [2 2]),           "data value 1.5 in row 1, column 2"
%!   @() growCountTree ([NaN 1], [2 2]),           "data value NaN in row 1, column 1"
%!   @() growCountTree ([-Inf 1], [2 2]),          "data value -Inf in row 1, column 1"
%!   @() growCountTree (d, [2 2]),                 "arities has 2 elements but data has 3 columns"
%!   @() growCountTree (d, [2 0 2]),               "arity 0 of column 2 is not from 1"
%!   @() growCountTree (d, [2 NaN 2]),             "arity NaN of column 2"
%!   @() growCountTree (d, [2 2 3e9]),             "arity 3000000000 of column 3"
%!   @() growCountTree ("abc", a),                 "data must be a numeric array, not of class char"
%!   @() growCountTree ({1}, 1),                   "data must be a numeric array, not of class cell"
%!   @() growCountTree (struct ("a", 1), 1),       "data must be a numeric array, not of class struct"
%!   @() growCountTree (sparse (d), a),            "data must be a full (not sparse) numeric array"
%!   @() growCountTree (d, {2 2 2}),               "arities must be a numeric array, not of class cell"
%!   @() growCountTree (@sin, a),                  "data must be a numeric array"
%!   @() growCountTree (ones (3e4, 1), 4e5),       "need more than 2147483647 scratch entries"
%! };
%! for i = 1:rows (cases)
%!   assert_refused (cases{i, 1}, cases{i, 2}, "part");
%! endfor

%!test
%! h = growCountTree (d, a, 2);
%! cases = {
%!   @() queryCountTree (h, 4, 2),                 "query variable 4 is not from 1 to 3"
%!   @() queryCountTree (h, 0, 2),                 "query variable 0 is not from 1 to 3"
%!   @() queryCountTree (h, NaN, 2),               "query variable NaN is not from 1 to 3"
%!   @() queryCountTree (h, [1 1], [2 2]),         "query variable 1 is repeated"
%!   @() queryCountTree (h, [2 1], [2 2]),         "query variables must be increasing, but 1 follows 2"
%!   @() queryCountTree (h, [1 2], [2 3]),         "arity 3 given for query variable 2 differs from its arity 2 in the tree"
%!   @() queryCountTree (h, [1 2], 2),             "arities has 1 elements for 2 query variables"
%!   @() queryCountTree (h, "1", 2),               "queryVars must be a numeric array, not of class char"
%!   @() queryCountTree (h, 1, {2}),               "arities must be a numeric array, not of class cell"
%!   @() queryCountTree ([], 1, 2),                "count-tree handle is empty"
%!   @() queryCountTree ("h", 1, 2),               "count-tree handle must be a numeric array, not of class char"
%!   @() queryCountTree ({h}, 1, 2),               "count-tree handle must be a numeric array, not of class cell"
%!   @() queryCountTree (0, 1, 2),                 "0 is not a count-tree handle"
%!   @() queryCountTree (-3, 1, 2),                "-3 is not a count-tree handle"
%!   @() queryCountTree (1.5, 1, 2),               "1.5 is not a count-tree handle"
%!   @() queryCountTree (h + 100000, 1, 2),        "names no tree built in this session"
%!   @() printCountTree (),                        "a count-tree handle from growCountTree is required"
%!   @() printCountTree (h + 100000),              "names no tree built in this session"
%!   @() printCountTree ("x"),                     "must be a numeric array"
%! };
%! for i = 1:rows (cases)
%!   assert_refused (cases{i, 1}, cases{i, 2}, "part");
%! endfor

%!test
%! ## tables are limited to 2^31 - 1 cells and to 4096 variables
%! h = growCountTree (ones (1, 4), [2000 2000 2000 1]);
%! assert_refused (@() queryCountTree (h, [1 2 3], [2000 2000 2000]), "more than 2147483647 cells", "part");
%! h = growCountTree (ones (2, 5000), ones (1, 5000));
%! assert_refused (@() queryCountTree (h, 1:4097, ones (1, 4097)), "4097 query variables given; at most 4096", "part");
%! assert (queryCountTree (h, 1:4096, ones (1, 4096)), 2);
