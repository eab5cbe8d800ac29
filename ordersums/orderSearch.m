## -*- texinfo -*-
## @deftypefn  {} {[@var{chosen}, @var{score}, @var{bound}, @var{stats}] =} orderSearch (@var{nNodes}, @var{child}, @var{parents}, @var{scores})
## @deftypefnx {} {[@dots{}] =} orderSearch (@var{nNodes}, @var{child}, @var{parents}, @var{scores}, @var{timeLimit}, @var{verbose})
## @deftypefnx {} {[@dots{}] =} orderSearch (@var{nNodes}, @var{child}, @var{parents}, @var{scores}, @var{timeLimit}, @var{verbose}, @var{startOrder})
## The highest-scoring DAG whose every node takes one of its listed families, by best-first (A*)
## search over the order graph: past the size of bestDag's dynamic programme.
##
## First, per node, only the parent sets that beat every listed subset of theirs are kept (a
## higher score, or the same score listed first): a set that a subset beats is never a best
## choice, since wherever it fits, the subset fits too.  The kept sets link each node to its
## potential parents; the strongly connected components of those links come in an order where
## every link runs forwards, and the best DAG is the best of each component in turn, the nodes
## of the components before it placed already (a component of one node takes its best set).
## Within a component the search runs over the sets of nodes placed so far; placing node v
## after the set U adds v's best kept set within U.  A node whose best kept set of all lies in U
## goes next, alone: nothing is lost by placing it there.  The search's bound on what the
## nodes left can add comes from static pattern databases: the component's nodes are split
## into groups of up to 26, each filled in turn (nodes that
## share best parent sets kept together), and for every set of placed nodes of a group the best
## the rest of the group can add, each of its nodes free to take parents from every other group,
## by a programme over the group's subsets.  The sum over the groups never understates
## (admissible) and never falls by more than a step adds (consistent).  Two such partitions,
## by two measures of how strongly nodes are linked, where both fit.  A component that the
## search does not prove within 2,097,152 states expanded (or before its memory runs out) is
## searched again from the start with a further partition: the first again, with weights on
## clusters of nodes that span its groups.  In a DAG some node of each cluster has no
## parent in it, so each family gives up the weights of its node's clusters that hold one of its
## parents, and each cluster adds back its weight times its size less one while none of its
## nodes is placed, times its nodes left once some are.  The clusters are pairs of nodes in
## different groups, then the cycles that the bound's own solution at the root runs round;
## their weights come from subgradient steps on the bound at the root (up to 40, each building
## that partition's databases again), which takes back much of what the cycles between groups
## overstate.  The bound is the least of the partitions' sums, still admissible and consistent,
## so the first complete state taken is optimal.  A greedy walk under the bound, then moves of single nodes to their best place in
## the order, give a first DAG at once, and walks from the states expanded improve it; no state
## whose bound falls below the best DAG found is kept.
##
## Ties: a node takes, among its sets of the best score within the nodes before it, the one
## listed first, as bestDag does; of two orders of equal score the search takes the one it meets
## first, which may differ from bestDag's by the direction of edges whose reversal leaves the
## score as it is.  The result is the same on any number of threads (the pattern databases use
## them; the search runs on one).
##
## Memory: the search's tables grow as it goes; they may take what the system can give at the
## start of the call, less 1 GB kept for the rest of the system and the fixed tables (the kept
## lists and the pattern databases).  The databases' groups hold up to 26 nodes where their
## tables take at most half of that room, fewer where they would take more, and fewer where
## their build would take about half of @var{timeLimit} or more.  A call without room
## for the kept lists, the databases of groups of 16 nodes and for the first 65,536
## states is refused at once with the figures.  Past half of the room, a state expanded keeps
## only the successors whose bound lies near its own and goes back into the open list under the
## best bound of the others, to be expanded again if the search comes down to it: fewer states
## held for more expansions.  A search that fills the room stops, like one
## that reaches @var{timeLimit}, with the best DAG found and a proven bound.  Ctrl-C ends a long
## call with the error "interrupted".
##
## @table @var
## @item nNodes
## the number of nodes n, 0 to 128
## @item child
## m node numbers 1..n, one per family
## @item parents
## m x k node numbers, row f the parents of family f, 0 for none (k may be 0)
## @item scores
## m family scores, finite or -Inf (never chosen)
## @item timeLimit
## seconds the search may run, or Inf or [] (default) for no limit
## @item verbose
## true to print a line with the time of each stage, and one every 5 s of search
## @item startOrder
## an order of the n nodes (1..n, each once), a greedy search's DAG's say, or [] (default) for
## none: its DAG (each node's best kept set within the nodes before it), improved by the same
## moves, is the first DAG where it scores more than the search's own
## @end table
##
## @var{chosen} is 1 x n: @code{chosen(i)} is the index into the list of node i's family in the
## DAG found; @var{score} its score (summed in the order of the nodes placed); @var{bound} an
## upper bound on the score of every DAG of the families, equal to @var{score} when the DAG is
## proven best.  @var{stats} holds @code{optimal} (true when proven), @code{stopped} ("",
## "time_limit" or "memory"), @code{expanded} (states expanded), @code{generated} (successors
## met), @code{states} (held at the end, the most of one component), @code{kept} and
## @code{kept_per_node} (parent sets kept), @code{components} (each node's component, numbered
## in the order searched), @code{groups} (each node's group in its component's first
## partition, numbered on across the components), @code{greedy_score} (the
## first DAG found, from the walk or from @var{startOrder}), @code{table_bytes} (peak bytes of the state tables), @code{database_bytes} (bytes of
## the pattern databases and of their build's tables) and @code{time} (seconds: sets
## kept, pattern databases, search).
##
## Errors (identifier @code{dagkernels:orderSearch:<reason>}): @code{size}, @code{value} (a node
## number outside 1..n, a parent set that holds its child or names a node twice, a NaN or +Inf
## score, a time limit that is not positive, a start order that lists a node twice), @code{duplicate} (a family listed twice),
## @code{memory} ("searching the order graph of n nodes with m families takes ... GB of memory;
## ..."), @code{nodag}, @code{interrupted}.
##
## @example
## ## node 2 gains from node 1 as its parent, node 1 from node 2 a little less
## chosen = orderSearch (2, [1 1 2 2], [0; 2; 0; 1], [-5 -4 -5 -3])    # [1 4]: the edge 1 -> 2
## @end example
## @seealso{bestDag, learn_dag}
## @end deftypefn
