## -*- texinfo -*-
## @deftypefn  {} {[@var{chosen}, @var{score}, @var{times}] =} bestDag (@var{nNodes}, @var{child}, @var{parents}, @var{scores})
## @deftypefnx {} {[@dots{}] =} bestDag (@var{nNodes}, @var{child}, @var{parents}, @var{scores}, @var{verbose})
## The highest-scoring DAG whose every node takes one of its listed families, by dynamic
## programming over subsets.
##
## For every node and every candidate set U, the best score of its families within U (the max
## form of subsetTransform), then for every subset of the nodes the best sink, whose best family
## within the rest adds to the best DAG over the rest.  Ties are broken by a fixed rule, so the
## same input always gives the same DAG: within a candidate set, the family listed first among
## those of the best score; among the sinks of a set of equal total, the lowest-numbered node.
## The programme reads the DAG back from the full set of nodes, taking the best sink, then the
## best sink of the rest, and so on.
##
## The call allocates n 2^(n-1) + 2^n doubles (7.5 GB for n = 26), and 32 bytes a family, and is
## refused up front, with the amount, when the system cannot give that much (less 1 GB kept for
## the rest of the system).  The result is the same on any number of threads.  Ctrl-C ends a long
## call, the reading of a long family list included, with the error "interrupted".
##
## @var{nNodes}, @var{child} and @var{parents} are as for orderPosteriors: the number of nodes
## n (0 to 30), m node numbers, and m parent sets as node masks.
## @table @var
## @item scores
## m family scores, finite or -Inf (never chosen)
## @item verbose
## true to print a line with the time of each stage (default false)
## @end table
##
## @var{chosen} is 1 x n: @code{chosen(i)} is the index into the list of node i's family in the
## best DAG; @var{score} is the best DAG's score, summed in the order the programme met its
## families; @var{times} holds the seconds of the stages: [best families within each set, best
## sinks].
##
## Errors (identifier @code{dagkernels:bestDag:<reason>}): those of orderPosteriors, with "finding
## the best DAG of n nodes with m families takes ... GB of memory; ..." (@code{memory}), and "no
## DAG can be built from the families of finite score: ..." (@code{nodag}).
##
## @example
## ## node 2 gains from node 1 as its parent, node 1 from node 2 a little less
## chosen = bestDag (2, [1 1 2 2], [0 2 0 1], [-5 -4 -5 -3])    # [1 4]: the edge 1 -> 2
## @end example
## @seealso{learn_dag, orderPosteriors, subsetTransform}
## @end deftypefn
