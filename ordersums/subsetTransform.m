## y = subsetTransform (x, form, direction)
## [y, arg] = subsetTransform (x, "max", direction)
##
## Sums or maxima over all subsets, or over all supersets, of every set of m items.  Row U+1 of
## x belongs to the set with bit mask U (bit b for 0-based item b); each column is transformed
## on its own.
##
##   form "sum", direction "subsets":    y(U+1) = log of the sum of exp (x(T+1)) over T within U
##   form "sum", direction "supersets":  the same over the sets T that hold U
##   form "max":                         the maximum of x(T+1) over the same sets
##
## The sums are taken in log space by the rule of pairLogSum, item by item from item 0, the
## entry itself being the base, so results are bit-exact and the same on any number of threads.
## -Inf stands for a set left out (log 0).
##
## Arguments
##   x          a real full double matrix of 2^m rows (m <= 30), any number of columns
##   form       "sum" or "max"
##   direction  "subsets" or "supersets"
##
## Result
##   y    the transformed table, the size of x
##   arg  (max form only) uint32, the size of x: arg(U+1) is the mask T of the set whose value
##        y(U+1) is, the smallest such mask when several sets share the best value
##
## Errors
##   x has 3 rows; it must have 2^m rows ...     a row count that is not a power of two
##   form must be "sum" or "max" ...;  direction must be "subsets" or "supersets" ...
##   x(k) is NaN; the max form needs ordered values
##   arg is given by the max form only
##   interrupted                                  Ctrl-C during a long call
##
## Example
##   y = subsetTransform (log ([1; 2; 3; 4]), "sum", "subsets");   % log ([1; 3; 4; 10])
##   [best, arg] = subsetTransform ([0; 5; 2; 1], "max", "supersets")   % [5; 5; 2; 1], [1; 1; 2; 3]
##
## See also: orderPosteriors, bestDag, pairLogSum.
