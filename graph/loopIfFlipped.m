## -*- texinfo -*-
## @deftypefn {} {@var{c} =} loopIfFlipped (@var{dag}, @var{source}, @var{sink})
## Tell whether reversing the edge @var{source} -> @var{sink} of a DAG would close a directed cycle.
##
## @var{dag} is an n x n adjacency matrix of any real numeric or logical class, read by value;
## the search follows only entries equal to 1.  @var{source} and @var{sink} are 1-based node
## numbers; one is subtracted and the rest truncated toward zero, so 2.9 names node 2.  Whether
## the edge @var{source} -> @var{sink} exists is not looked at.
##
## The result @var{c} is a 1x1 double: 1 when a directed path of two or more edges leads from
## @var{source} to @var{sink} (the edge itself does not count, but a longer path that enters
## @var{sink} later does), 0 otherwise.  On a graph that already holds a cycle the answer is 1
## when some node other than @var{source} that @var{source} reaches has an edge to @var{sink}.
## Every node is searched at most once, so a call costs at most O(n^2) and always ends.
##
## Messages: "loopIfFlipped(dag,source,sink)" unless exactly three inputs are given;
## "dag must be a square adjacency matrix" when the row count differs from the column count; node
## numbers outside 1 to n, empty or non-numeric node arguments, a sparse or non-numeric
## @var{dag} and an n whose n^2 exceeds 2^31 - 1 are refused.
##
## @example
## dag = [0 1 1; 0 0 0; 0 1 0];    # 1 -> 2, 1 -> 3, 3 -> 2
## loopIfFlipped (dag, 1, 2)        # 1: 2 -> 1 would close 1 -> 3 -> 2 -> 1
## loopIfFlipped (dag, 1, 3)        # 0
## @end example
## @seealso{loopIfAdded}
## @end deftypefn
