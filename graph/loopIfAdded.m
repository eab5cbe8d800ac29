## -*- texinfo -*-
## @deftypefn {} {@var{c} =} loopIfAdded (@var{dag}, @var{source}, @var{sink})
## Tell whether adding the edge @var{source} -> @var{sink} to a DAG would close a directed cycle.
##
## @var{dag} is an n x n adjacency matrix of any real numeric or logical class, read by value;
## the search follows only entries equal to 1.  @var{source} and @var{sink} are 1-based node
## numbers; one is subtracted and the rest truncated toward zero, so 2.9 names node 2.
##
## The result @var{c} is a 1x1 double: 1 when @var{source} equals @var{sink}, when the entry
## (@var{sink}, @var{source}) is anything but 0 (2 and -1 count too), or when a directed path
## leads from @var{sink} to @var{source}; 0 otherwise.  Every node is searched at most once, so a
## call costs at most O(n^2) even on dense graphs, and a graph that already holds a cycle gets the
## same reachability answer instead of an endless search.
##
## Messages: "isCyclic(dag,source,sink)" unless exactly three inputs are given;
## "dag must be a square adjacency matrix" when the row count differs from the column count; node
## numbers outside 1 to n, empty or non-numeric node arguments, a sparse or non-numeric
## @var{dag} and an n whose n^2 exceeds 2^31 - 1 are refused.
##
## @example
## dag = [0 0 0; 0 0 1; 1 0 0];    # 2 -> 3 -> 1
## loopIfAdded (dag, 1, 2)          # 1: 1 -> 2 closes 1 -> 2 -> 3 -> 1
## loopIfAdded (dag, 2, 1)          # 0
## @end example
## @seealso{loopIfFlipped}
## @end deftypefn
