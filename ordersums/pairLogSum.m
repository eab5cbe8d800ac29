## -*- texinfo -*-
## @deftypefn {} {@var{Y} =} pairLogSum (@var{A}, @var{B})
## Adds two arrays of log-space values element by element:
## @code{Y(i) = log (exp (A(i)) + exp (B(i)))}, where -Inf stands for zero.
##
## @var{A}(i) is the base and @var{B}(i) the addend of the rule
## @itemize
## @item @code{A(i) == -Inf} gives @var{B}(i);
## @item @code{B(i) - A(i) > 100} gives @var{B}(i) (e^A(i) is far below B's last place);
## @item otherwise @code{A(i) + log (exp (B(i) - A(i)) + 1)},
## @end itemize
## with the platform's exp and log, so results are bit-exact and the operand order can show in
## the last bit: @code{pairLogSum (1, 2)} is 2.3132616875182226, @code{pairLogSum (2, 1)}
## 2.313261687518223.  NaN in either operand gives NaN, and Inf + Inf gives NaN.
##
## @var{A} and @var{B} are full double arrays with equally many elements; element i of @var{A}
## pairs with element i of @var{B} in storage order, whatever the shapes.  Complex input: only
## the real part is read.  Other classes (single, integer, logical, char) are refused, not
## converted: the values are log-space doubles.  Inputs after @var{B} are ignored.
##
## @var{Y} is a double array with @var{A}'s rows and columns (trailing dimensions counted as
## columns).
##
## Errors (identifier @code{dagkernels:pairLogSum:<reason>}): "numel(A)~=numel(B)" when the
## element counts differ (@code{size}); fewer than two inputs (@code{nargin}); another class than
## double (@code{class}), or sparse (@code{sparse}).
##
## @example
## pairLogSum ([0 -Inf], [0 5])    # [log(2) 5]
## @end example
## @seealso{vectorLogSum, forwardOrderSums, backwardOrderSums}
## @end deftypefn
