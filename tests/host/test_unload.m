## The plug-ins that run interruptible kernels keep their interruption state per module: after a
## call and `clear`, the module is unmapped, so a rebuilt module loads afresh in the same session.
## (State shared between modules through "unique" symbols would pin every module in memory.)

%!function mapped = isMapped (name)
%!  mapped = ! isempty (strfind (fileread ("/proc/self/maps"), [filesep() name ".mex"]));
%!endfunction

%!test
%! calls = {"pairLogSum", @() pairLogSum (1, 2);
%!          "vectorLogSum", @() vectorLogSum ([1 2]);
%!          "forwardOrderSums", @() forwardOrderSums (zeros (4, 2));
%!          "backwardOrderSums", @() backwardOrderSums (zeros (4, 2));
%!          "combineOrderSums", @() combineOrderSums (0, zeros (4, 1), zeros (4, 1));
%!          "logGammaFn", @() logGammaFn (3);
%!          "valueTally", @() valueTally ([1 2 2]);
%!          "tupleToLinear", @() tupleToLinear ([2 2], [1 2])};
%! for k = 1:rows (calls)
%!   calls{k, 2} ();
%!   assert (isMapped (calls{k, 1}), [calls{k, 1} " is not loaded after a call"]);
%!   clear (calls{k, 1});
%!   assert (! isMapped (calls{k, 1}), [calls{k, 1} " stays mapped after clear"]);
%! endfor

## growCountTree's exit hook empties its pools when it is cleared; the module goes with it.
%!test
%! h = growCountTree ([1; 2; 2], 2, 3);
%! clear growCountTree
%! assert (! isMapped ("growCountTree"));
%! assert (queryCountTree (growCountTree ([1; 2; 2], 2, 3), 1, 2), [1; 2]);
