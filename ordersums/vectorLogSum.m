## s = vectorLogSum (X)
##
## The log-space sum of all elements of X: log (sum (exp (X(:)))), where -Inf stands for zero.
## The sum starts from X(1) and folds the later elements in storage order, each element the base
## and the running sum the addend of the rule of pairLogSum:
##
##   s = X(1);  for i = 2:numel (X), s = pairLogSum (X(i), s); end
##
## So the order shows in the last bit: vectorLogSum ([1 2 3]) is 3.4076059644443806 and
## vectorLogSum ([3 2 1]) 3.40760596444438.  Any NaN gives NaN, as do two +Inf.
##
## Arguments
##   X  a full double array with at least one element, any shape.  Complex input: only the real
##      part is read.  Other classes are refused, not converted.  Further inputs are ignored.
##
## Result
##   s  a 1x1 double.
##
## Errors
##   X is empty; ...                 the fold starts from the first element, which is missing
##   too few inputs; usage: ...      no input
##   X must be a double array, ...   another class, or sparse
##
## Example
##   vectorLogSum (log ([1 2 3]))    % log(6)
##
## See also: pairLogSum, forwardOrderSums.
