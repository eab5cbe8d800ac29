## -*- texinfo -*-
## @deftypefn  {} {@var{y} =} subsetTransform (@var{x}, @var{form}, @var{direction})
## @deftypefnx {} {[@var{y}, @var{arg}] =} subsetTransform (@var{x}, "max", @var{direction})
## Sums or maxima over all subsets, or over all supersets, of every set of m items.
##
## Row U+1 of @var{x} belongs to the set with bit mask U (bit b for 0-based item b); each column
## is transformed on its own.
## @itemize
## @item form @qcode{"sum"}, direction @qcode{"subsets"}: @code{y(U+1)} is the log of the sum of
## @code{exp (x(T+1))} over the sets T within U;
## @item form @qcode{"sum"}, direction @qcode{"supersets"}: the same over the sets T that hold U;
## @item form @qcode{"max"}: the maximum of @code{x(T+1)} over the same sets.
## @end itemize
## The sums are taken in log space by the rule of pairLogSum, item by item from item 0, the entry
## itself being the base, so results are bit-exact and the same on any number of threads.  -Inf
## stands for a set left out (log 0).  @var{form} and @var{direction} are read without regard to
## case (@qcode{"Max"} is @qcode{"max"}).  Ctrl-C ends a long call with the error "interrupted".
##
## @var{x} is a real full double matrix of 2^m rows (m <= 30), any number of columns.  @var{y} is
## the transformed table, the size of @var{x}.  @var{arg} (max form only) is uint32, the size of
## @var{x}: @code{arg(U+1)} is the mask T of the set whose value @code{y(U+1)} is, the smallest
## such mask when several sets share the best value, so that @code{x(arg(U+1) + 1) == y(U+1)}.
##
## Errors (identifier @code{dagkernels:subsetTransform:<reason>}): "x has 3 rows; it must have 2^m
## rows ..." for a row count that is not a power of two (@code{size}); "form must be "sum" or
## "max", not ..." and "direction must be "subsets" or "supersets", not ..." (@code{option});
## "x(k) is NaN; the max form needs ordered values" (@code{value}); "arg is given by the max form
## only" and more than two outputs (@code{nargout}); a complex @var{x} (@code{complex}); Ctrl-C
## (@code{interrupted}).
##
## @example
## y = subsetTransform (log ([1; 2; 3; 4]), "sum", "subsets");     # log ([1; 3; 4; 10])
## [best, arg] = subsetTransform ([0; 5; 2; 1], "max", "supersets") # [5; 5; 2; 1], [1; 1; 2; 3]
## @end example
## @seealso{orderPosteriors, bestDag, pairLogSum}
## @end deftypefn
