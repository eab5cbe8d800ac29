## -*- texinfo -*-
## @deftypefn {} {@var{s} =} vectorLogSum (@var{X})
## The log-space sum of all elements of @var{X}: @code{log (sum (exp (X(:))))}, where -Inf
## stands for zero.
##
## The sum starts from @var{X}(1) and folds the later elements in storage order, each element
## the base and the running sum the addend of the rule of pairLogSum:
## @example
## s = X(1);  for i = 2:numel (X), s = pairLogSum (X(i), s); end
## @end example
## So the order shows in the last bit: @code{vectorLogSum ([1 2 3])} is 3.4076059644443806 and
## @code{vectorLogSum ([3 2 1])} 3.40760596444438.  Any NaN gives NaN, as do two +Inf.
##
## @var{X} is a full double array with at least one element, any shape.  Complex input: only
## the real part is read.  Other classes are refused, not converted.  Further inputs are
## ignored.  @var{s} is a 1x1 double.
##
## Errors (identifier @code{dagkernels:vectorLogSum:<reason>}): "X is empty; ..." (@code{size}:
## the fold starts from the first element, which is missing); no input (@code{nargin}); another
## class than double (@code{class}), or sparse (@code{sparse}).
##
## @example
## vectorLogSum (log ([1 2 3]))    # log(6)
## @end example
## @seealso{pairLogSum, forwardOrderSums}
## @end deftypefn
