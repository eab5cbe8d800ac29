## -*- texinfo -*-
## @deftypefn  {} {@var{joint} =} eliminateVariables (@var{tables}, @var{dag}, @var{evidence}, @var{target})
## @deftypefnx {} {[@var{joint}, @var{logp}] =} eliminateVariables (@dots{})
## The exact joint posterior of target variables of a discrete Bayesian network given evidence,
## by variable elimination.
##
## @var{tables} is a 1 x n cell: @code{tables@{i@}} is node i's conditional table, a full real
## double array of size [states of i, states of each parent in increasing node order], each
## column a distribution (entries in [0, 1] summing to 1 within 1e-6); its number of rows is the
## number of states of node i.  @var{dag} is n x n of zeros and ones, @code{dag(i, j)} for an edge
## i -> j, acyclic.  @var{evidence} holds n values: NaN where a node is not observed, else its
## observed state (1-based).  @var{target} lists distinct unobserved node numbers.
##
## @var{joint} is a column over the joint states of the targets taken in increasing node order,
## the lowest-numbered target fastest, summing to 1.  @var{logp} is the natural log of the
## probability of the evidence; when it is -Inf (the evidence is impossible), @var{joint} is all
## zeros.
##
## Nodes that are neither targets, nor observed, nor ancestors of either are left out (they sum
## to one); observed variables are sliced out of each table; the rest are summed out in a greedy
## min-fill order (ties to the smallest cluster, then the lowest node number), with tables and
## messages held as logs: evidence whose probability is below the smallest double (hundreds of
## observed children of one node) is answered as long as its log is a finite number; with
## nothing observed @var{logp} is 0.
##
## Errors (identifiers @code{dagkernels:eliminateVariables:<reason>}): not four inputs or more
## than two outputs (@code{nargin}, @code{nargout}); tables that are not a cell of full real
## double arrays (@code{class}), or not of the sizes their nodes' states and parents make
## (@code{size}), or that hold a value that is not a probability or a column whose sum is not 1
## (@code{value}); a complex @var{dag}, @var{evidence} or @var{target} (@code{complex}); a
## @var{dag} that is not n x n (@code{size}) of zeros and ones (@code{value}),
## or has a cycle (@code{cycle}); evidence that is not n values (@code{size}), each NaN or a
## state (@code{value}); a target that is not a node, is repeated or is observed
## (@code{value}); a table of more than 2^27 entries that the elimination would make
## (@code{toolarge}, with the memory it would take, before anything is made); work that would
## not fit in the memory the system can give (@code{memory}, the one policy of the plug-ins).
##
## @example
## tables = @{[0.2; 0.8], [0.9 0.3; 0.1 0.7]@};     # rain -> wet grass
## dag = [0 1; 0 0];
## eliminateVariables (tables, dag, [NaN 1], 1)   # P(rain | wet) = [0.4286; 0.5714]
## @end example
## @seealso{evidenceSlice, tupleToLinear}
## @end deftypefn
