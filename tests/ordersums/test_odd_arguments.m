## Whatever the five plug-ins are passed, they answer with a result or an error message; a
## crash would end this process and fail the test.

%!test
%! values = {[], zeros(0, 3), 1, -1, NaN, Inf, -Inf, 2^31, 1e300, [1 2 3], zeros(4, 2), ...
%!           zeros(4, 1), zeros(3, 1), "ab", true(4, 2), int8([1 2]), uint64(7), single([1; 2]), ...
%!           complex([1; 2; 3; 4], 1), sparse([1; 0; 0; 1]), {1, 2}, struct("a", 1), @sin, ...
%!           zeros(2, 2, 2), zeros(1, 31), zeros(2^16, 16)(1:4, 1:2)};
%! plugins = {@pairLogSum, @vectorLogSum, @forwardOrderSums, @backwardOrderSums, @combineOrderSums};
%! answered = 0;
%! for p = 1:numel (plugins)
%!   for i = 1:numel (values)
%!     for j = [0, 1:numel(values)]
%!       args = {values{i}};
%!       if (j > 0)
%!         args{end+1} = values{j};
%!         args{end+1} = values{mod (i + j, numel (values)) + 1};
%!       endif
%!       for k = 1:numel (args)
%!         try
%!           plugins{p} (args{1:k});
%!         catch err
%!           assert (! isempty (err.message));
%!         end_try_catch
%!         answered++;
%!       endfor
%!     endfor
%!   endfor
%! endfor
%! assert (answered > 1000);
