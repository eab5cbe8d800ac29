## -*- texinfo -*-
## @deftypefn {} {[@var{p}, @var{stat}, @var{df}] =} ciTests (@var{data}, @var{arities}, @var{x}, @var{y}, @var{given}, @var{test})
## Tests of conditional independence, x and y given a set of nodes, for many triples of one
## discrete data set in one call: the G^2 (likelihood-ratio) or Pearson X^2 statistic, its degrees
## of freedom and its chi-square p-value.
##
## @var{data} is records x variables, any numeric class, each value a whole number 1 to the arity
## of its column.  @var{arities} holds one arity per column.  Test t asks whether node
## @var{x}(t) is independent of node @var{y}(t) given the nodes in row t of the m x k matrix
## @var{given}, with 0 for no node (padding, at any position; k may be 0, and an empty
## @var{given} conditions on nothing).  The nodes of a test are distinct.  @var{test} is
## @qcode{"g2"} (default) or @qcode{"x2"}, in either case.
##
## With n the count of records with x = a, y = b and configuration s of the given nodes, n_as,
## n_bs and n_s its margins, and e = n_as n_bs / n_s:
## @itemize
## @item G^2 = 2 sum n log(n / e) over the cells with n > 0;
## @item X^2 = sum (n - e)^2 / e over the cells whose margins are not zero;
## @item df = sum over the configurations s that occur of (a_s - 1) (b_s - 1), with a_s and b_s
## the numbers of values of x and of y seen with s: rows and columns of a stratum that no record
## fills take no degrees of freedom (with df = 0 nothing can be rejected, and p is 1);
## @item p = 1 - F(stat; df), F the chi-square distribution function, from the regularized upper
## incomplete gamma function Q(df/2, stat/2), accurate to a few units in the last place.
## @end itemize
## @var{p}, @var{stat} and @var{df} are m x 1 double.  Configurations that never occur cost
## nothing, so a test with very many configurations costs no more than its records.  A result
## depends neither on the order of the given nodes nor on the number of threads the tests are
## spread over, and x and y may change places.  Only the columns some test names are read (and
## checked).
##
## Errors name what is wrong: a sparse or complex argument, a data value that is not a whole
## number in 1..arity (with its row and column), an arity vector whose length is not the number of
## columns, a node number outside 1..n, x equal to y, a given node listed twice or equal to x or y,
## sizes of @var{x}, @var{y} and @var{given} that disagree, an unknown test, and more working
## memory than the system can give, less 1 GB kept for the rest of the system, with the figure,
## before the test list is read.  An interrupt (Ctrl-C) ends a long call with "interrupted".
##
## @example
## data = [1 1; 1 1; 2 2; 2 2; 1 2; 2 1; 1 1; 2 2];
## [p, stat, df] = ciTests (data, [2 2], 1, 2, [], "g2")   # df 1
## @end example
## @seealso{familyScores, learn_pc}
## @end deftypefn
