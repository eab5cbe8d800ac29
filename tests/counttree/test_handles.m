## Count-tree handles from the host: five pools side by side, rebuilt pools, unloaded plug-ins and
## forged values; a stale handle is refused and never reads freed memory.

%!test
%! ## five trees coexist; rebuilding one pool makes only its handle stale
%! h = zeros (1, 5, "uint32");
%! for p = 0:4
%!   h(p+1) = growCountTree ([1; 2; 2; 2] * ones (1, p + 1) + 0, 2 * ones (1, p + 1), p);
%! endfor
%! assert (numel (unique (h)), 5);
%! for p = 0:4
%!   assert (queryCountTree (h(p+1), p + 1, 2), [1; 3]);
%! endfor
%! h2 = growCountTree ([1; 1; 2], 2, 1);
%! assert_refused ({@() queryCountTree(h(2), 1, 2), @() printCountTree(h(2))}, ...
%!                 "is stale: its pool has been rebuilt or emptied", "part");
%! assert (queryCountTree (h2, 1, 2), [2; 1]);
%! for p = [0 2 3 4]
%!   assert (queryCountTree (h(p+1), p + 1, 2), [1; 3]);
%! endfor

%!test
%! ## unloading growCountTree empties every pool; handles from before never name a later tree
%! a = growCountTree ([1; 2; 2], 2, 0);
%! b = growCountTree ([1; 2; 2], 2, 3);
%! clear growCountTree
%! assert_refused ({@() queryCountTree(a, 1, 2), @() printCountTree(a)}, ...
%!                 "is stale: its pool has been rebuilt or emptied", "part");
%! assert_refused ({@() queryCountTree(b, 1, 2), @() printCountTree(b)}, ...
%!                 "is stale: its pool has been rebuilt or emptied", "part");
%! c = growCountTree ([1; 1; 2], 2, 0);
%! assert (c > b);
%! assert (queryCountTree (c, 1, 2), [2; 1]);
%! assert_refused ({@() queryCountTree(a, 1, 2), @() printCountTree(a)}, ...
%!                 "is stale: its pool has been rebuilt or emptied", "part");

## clear all also clears the caller's variables, so it runs in a function of its own.
%!function clear_all ()
%!  clear all
%!endfunction

%!test
%! a = growCountTree ([1; 2; 2], 2, 0);
%! b = growCountTree ([2; 2; 2], 2, 4);
%! clear_all ();
%! assert_refused ({@() queryCountTree(a, 1, 2), @() printCountTree(a)}, ...
%!                 "is stale: its pool has been rebuilt or emptied", "part");
%! assert_refused ({@() queryCountTree(b, 1, 2), @() printCountTree(b)}, ...
%!                 "is stale: its pool has been rebuilt or emptied", "part");
%! c = growCountTree ([1; 1; 2], 2, 4);
%! assert (c > b);
%! assert (queryCountTree (c, 1, 2), [2; 1]);
%! assert (evalc ("printCountTree (c)"), "AD 3 1 \n\tVARY 1 2 [0] \n\t\tNULL\n\t\tAD 1 0 \n");

%!test
%! ## queryCountTree and printCountTree can be unloaded too; trees stay readable
%! a = growCountTree ([1; 2; 2], 2, 2);
%! clear queryCountTree printCountTree
%! assert (queryCountTree (a, 1, 2), [1; 2]);
%! assert (! isempty (evalc ("printCountTree (a)")));
