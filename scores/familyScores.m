## -*- texinfo -*-
## @deftypefn {} {@var{scores} =} familyScores (@var{data}, @var{arities}, @var{child}, @var{parents}, @var{score}, @var{ess})
## Log scores of many families (a child node and its parent set) of one discrete data set, in one
## call.
##
## @var{data} is records x variables, any numeric class, each value a whole number 1 to the arity
## of its column.  @var{arities} holds one arity per column.  @var{child} lists m node numbers;
## row f of the m x k matrix @var{parents} lists the parents of family f, with 0 for no parent
## (padding, at any position; k may be 0, and an empty @var{parents} gives every family no
## parent).  The nonzero entries of a row are distinct and differ from the child.  @var{score} is
## @qcode{"bdeu"}, @qcode{"k2"} or @qcode{"bic"}; @var{ess} (positive, default 1) is the
## equivalent sample size of BDeu, ignored by the other two.
##
## @var{scores} is m x 1 double.  With r the child's arity, q the product of the parents'
## arities, N_jk the number of records with parent configuration j and child value k, N_j their
## sum over k and N the number of records:
## @itemize
## @item BDeu: sum_j [lgamma(a) - lgamma(a + N_j)] + sum_jk [lgamma(a/r + N_jk) - lgamma(a/r)]
## with a = ess/q, the log marginal likelihood under the cell prior ess/(q r);
## @item K2: the same with a prior of 1 per cell (a = r, a/r replaced by 1);
## @item BIC: sum_jk N_jk log(N_jk / N_j) - 0.5 log(N) q (r - 1).
## @end itemize
## No records give 0 for every score.  Configurations that never occur add nothing, so a family
## with very many configurations costs no more than its records: its counts are then taken by
## sorting the records rather than in a table.  A family's score does not depend on the order its
## parents are listed in, nor on the number of threads the families are spread over: each sum runs
## in one fixed order.  Only the columns that some family names are read (and checked).
##
## BDeu is computed over the whole positive range of @var{ess}, from the smallest subnormal to
## the largest double: where a weight ess/q or ess/(q r) underflows its logarithm is taken in log
## space, and from weights of 4096 on the difference of log-gammas comes from Stirling's series,
## so a huge @var{ess} gives its limit, -N log r for each family, and never NaN.  @var{score} is
## read without regard to case (@qcode{"BDeu"} is @qcode{"bdeu"}).
##
## Errors name what is wrong, with the identifier @code{dagkernels:familyScores:<reason>}: a
## sparse (@code{sparse}) or complex (@code{complex}) argument, one of another class
## (@code{class}); a data value that is not a whole number in 1..arity (with its row and column,
## NaN included), an arity outside 1 to 2147483647, a node number outside 1..n, a parent listed
## twice or equal to its child, an @var{ess} that is not positive and finite (@code{value}); an
## arity vector whose length is not the number of columns, a @var{parents} row count different
## from the number of children (@code{size}); an unknown score (@code{option}); more working memory
## than the system can give, less 1 GB kept for the rest of the system, with the figure, before
## the family list is read (@code{memory}).  An interrupt (Ctrl-C) ends a long call, the reading
## of a long family list included, with "interrupted" (@code{interrupted}).
##
## @example
## data = [1 2; 2 2; 1 1; 2 1];
## familyScores (data, [2 2], [2; 2], [0; 1], "bdeu", 1)  # node 2 alone, node 2 given node 1
## @end example
## @seealso{score_dag, learn_dag, growCountTree, queryCountTree}
## @end deftypefn
