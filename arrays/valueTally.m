## -*- texinfo -*-
## @deftypefn  {} {@var{h} =} valueTally (@var{x})
## @deftypefnx {} {@var{h} =} valueTally (@var{x}, @var{n})
## Counts of the whole values 1 to @var{n} in an array.
##
## Every element of @var{x} (any shape, full numeric; other classes read by value) is truncated
## toward zero; @var{h}(v) is the number of elements whose truncation is v.  @var{h} is always a
## 1-by-n row.  @var{n} is the truncation of the first element of the second argument, or, without
## it, of the largest element of @var{x}.  An empty @var{x} alone gives a 1x0 row; a negative or
## NaN @var{n}, or one beyond 32 bits, means no bins (an empty @var{x} then gives 1x0).  At most
## 134217728 bins (2^27, a row of 1 GiB) are made: a larger @var{n} is refused.
##
## Errors: "Usage: h = valueTally(x, n)" for no input or more than two; "Cannot handle sparse
## matrices.  Sorry." for a sparse @var{x}; "value out of bounds" when an element lies below 1,
## is NaN, or truncates above @var{n} (no result is returned); an empty or non-numeric @var{n}.
##
## @example
## valueTally ([3 1 2 2])     # [1 2 1]
## valueTally ([1 2], 5)      # [1 1 0 0 0]
## @end example
## @seealso{accumarray, histc}
## @end deftypefn
