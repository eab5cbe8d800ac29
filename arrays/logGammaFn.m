## -*- texinfo -*-
## @deftypefn  {} {@var{x} =} logGammaFn (@var{n})
## @deftypefnx {} {@var{x} =} logGammaFn (@var{n}, @var{d})
## Natural logarithm of the gamma function, element by element, or of the multivariate gamma
## function of dimension @var{d}.
##
## @var{n} is a full numeric array of any shape (other classes are read by value; an imaginary
## part is ignored).  @var{x} is a double array of the same size: ln Gamma(n) by rational
## approximations up to 12 and an asymptotic series above.  0 gives Inf, negative values and NaN
## give NaN, Inf gives Inf.
##
## With @var{d}, only its first element is used, as a real number:
## @var{x} = ((d-1) d / 4) ln(pi) + sum over i = 0, 1, @dots{} while i < d of ln Gamma(n - i/2),
## so a fractional d such as 2.5 adds three terms.  @var{d} <= 0 or NaN gives the leading term
## alone (@code{logGammaFn (x, 0)} is -0, @code{logGammaFn (x, -1)} is 0.5723649429247).
## The sum costs one log-gamma term per step, about 10 ns: a d in the millions takes a noticeable
## time per element, and the largest d accepted, 2147483647, about 25 s per element (the sum ends
## at once where it turns NaN or Inf, as it does for every n below d/2).
## Large arrays are evaluated on several threads (at most the cores the process may run on, fewer
## when OMP_NUM_THREADS says so); results do not depend on their number.  Ctrl-C ends a long call
## within milliseconds with the error "interrupted".
##
## Errors: "Usage: x = logGammaFn(n) or logGammaFn(n,d)" for more than one output or other than
## one or two inputs; "Cannot handle sparse matrices.  Sorry." for a sparse @var{n}; a @var{d}
## that is empty, infinite or above 2147483647 (the sum would not end), and arguments that are
## not numeric, are refused with a message naming them.
##
## @example
## logGammaFn ([1 2 5])       # [0 0 3.1781]
## logGammaFn (5, 2)          # 6.204155344115088
## @end example
## @seealso{gammaln}
## @end deftypefn
