## Y = pairLogSum (A, B)
##
## Adds two arrays of log-space values element by element: Y(i) = log (exp (A(i)) + exp (B(i))),
## where -Inf stands for zero.  A(i) is the base and B(i) the addend of the rule
##
##   A(i) == -Inf       gives B(i);
##   B(i) - A(i) > 100  gives B(i) (e^A(i) is far below B's last place);
##   otherwise          A(i) + log (exp (B(i) - A(i)) + 1),
##
## with the platform's exp and log, so results are bit-exact and the operand order can show in
## the last bit: pairLogSum (1, 2) is 2.3132616875182226, pairLogSum (2, 1) 2.313261687518223.
## NaN in either operand gives NaN, and Inf + Inf gives NaN.
##
## Arguments
##   A, B  full double arrays with equally many elements; element i of A pairs with element i of
##         B in storage order, whatever the shapes.  Complex input: only the real part is read.
##         Other classes (single, integer, logical, char) are refused, not converted: the values
##         are log-space doubles.  Inputs after B are ignored.
##
## Result
##   Y     a double array with A's rows and columns (trailing dimensions counted as columns).
##
## Errors
##   numel(A)~=numel(B)              the element counts differ
##   too few inputs; usage: ...      fewer than two inputs
##   A must be a double array, ...   another class, or sparse
##
## Example
##   pairLogSum ([0 -Inf], [0 5])    % [log(2) 5]
##
## See also: vectorLogSum, forwardOrderSums, backwardOrderSums.
