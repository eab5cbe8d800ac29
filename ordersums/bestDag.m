## [chosen, score, times] = bestDag (nNodes, child, parents, scores)
## [...] = bestDag (nNodes, child, parents, scores, verbose)
##
## The highest-scoring DAG whose every node takes one of its listed families, by dynamic
## programming over subsets: for every node and every candidate set U, the best score of its
## families within U (the max form of subsetTransform), then for every subset of the nodes the
## best sink, whose best family within the rest adds to the best DAG over the rest.
##
## Ties are broken by a fixed rule, so the same input always gives the same DAG: within a
## candidate set, the family listed first among those of the best score; among the sinks of a
## set of equal total, the lowest-numbered node.  The programme reads the DAG back from the
## full set of nodes, taking the best sink, then the best sink of the rest, and so on.
##
## The call allocates n 2^(n-1) + 2^n doubles (7.5 GB for n = 26) and is refused up front, with
## the amount, when the system cannot give that much.  The result is the same on any number of
## threads.  Ctrl-C ends a long call with the error "interrupted".
##
## Arguments
##   nNodes   the number of nodes n, 0 to 30
##   child    m node numbers, 1 to n
##   parents  m parent sets as node masks: bit j-1 for node j, never holding the child; no
##            family listed twice
##   scores   m family scores, finite or -Inf (never chosen)
##   verbose  true to print a line with the time of each stage (default false)
##
## Result
##   chosen   1 x n: chosen(i) is the index into the list of node i's family in the best DAG
##   score    the best DAG's score, summed in the order the programme met its families
##   times    seconds of the stages: [best families within each set, best sinks]
##
## Errors
##   as orderPosteriors, and
##   no DAG can be built from the families of finite score: ...
##
## Example
##   % node 2 gains from node 1 as its parent, node 1 from node 2 a little less
##   chosen = bestDag (2, [1 1 2 2], [0 2 0 1], [-5 -4 -5 -3])    % [1 4]: the edge 1 -> 2
##
## See also: learn_dag, orderPosteriors, subsetTransform.
