## -*- texinfo -*-
## @deftypefn  {} {@var{post} =} orderMcmc (@var{candidates}, @var{child}, @var{parents}, @var{weights}, @var{chains}, @var{iterations})
## @deftypefnx {} {[@var{post}, @var{chainPost}, @var{indicators}, @var{rhat}, @var{acceptance}, @var{orders}, @var{scores}, @var{dags}, @var{times}, @var{restarted}, @var{scoreStats}] =} orderMcmc (@dots{}, @var{burnIn}, @var{thin}, @var{seed}, @var{samples}, @var{verbose}, @var{spread})
## Edge posteriors sampled over node orders (order MCMC) from a list of families whose parents
## are each node's candidates but for at most one from outside them (the plus-one families).
##
## Node i's term for an order is the log of the sum of exp (weight) over its listed parent sets
## that lie before it; an order weighs the product of its nodes' terms, as in orderPosteriors,
## so the samples follow the same distribution over orders.  Per node a table of those sums over
## every subset of its K candidates (2^K doubles), and one more per outside parent that its
## families hold for the sets with that parent, turns the term into a lookup plus one per
## outside parent before it; a move (two neighbours swapped, two nodes anywhere swapped, the
## stretch between two places reversed, one node moved to another place, each a symmetric
## proposal) looks up again only the nodes whose predecessors changed, and is taken by the
## Metropolis rule.  Each sampled order adds, for every edge j -> i, its probability given
## the order, and one DAG drawn from each node's allowed sets.
##
## Each chain also runs heated replicas (6 up to 32 nodes, 3 up to 64, none beyond): each
## walks the orders at weight^(1/T) for its temperature T > 1, on a ladder adapted over the
## burn-in so that neighbours trade orders at about 40% of the offers, and after every move two
## neighbours on the ladder offer to trade their orders (parallel tempering, which keeps each
## replica's weights); only the cold replica's orders are sampled, and the chain's best order is
## the best any of its replicas visited.  Modes that no single move crosses (a group of linked
## nodes facing either way, its nodes spread over the order) are crossed by the hot replicas.
##
## Each chain starts from a random order in which every node follows the candidates it cannot do
## without.  After the burn-in, a chain whose best order weighs less than e^-20 of the best
## chain's best (caught in a mode the posterior gives no weight) takes its samples from that
## order on; chains within the margin keep their own, so rhat still shows modes of weight.  Each
## chain runs on its own thread with its own random stream (xoshiro256**, seeded from
## @var{seed} and the chain number): the results are the same bits for any number of threads,
## and the same seed repeats them.  The candidate tables, the chains' sums and the DAGs are
## refused up front, with the amount, when the system cannot give that much memory (less 1 GB
## kept for the rest of the system).  Ctrl-C ends a long call with the error "interrupted".
##
## @table @var
## @item candidates
## n x n, nonzero at (j, i) when node j may be a parent of node i; at most 30 per node
## @item child
## m node numbers, 1 to n
## @item parents
## m x k node numbers, 0 for none (as familyScores takes them; a vector of m is one parent per
## family); each a candidate of its child but for at most one per family (its outside parent),
## none listed twice; no family listed twice
## @item weights
## m log weights (score plus log prior), finite or -Inf (left out)
## @item chains
## the number of chains, 1 to 4096
## @item iterations
## moves proposed per chain, burn-in included
## @item burnIn
## iterations before the first sample (default 0)
## @item thin
## iterations between two samples (default 1): each chain samples
## floor ((iterations - burnIn) / thin) orders
## @item seed
## a finite number (default 1)
## @item samples
## the number of DAGs to keep, spread evenly over the chains' samples (default 0)
## @item verbose
## true for a progress line every 3 seconds with the iterations done and the largest rhat so far
## @item spread
## true to share the chains out over the processes of an MPI job (under @code{mpirun}; default
## false): process r of P runs chains ceil (chains r / P) + 1 to ceil (chains (r + 1) / P) (the
## last processes none where P is more than the chains), the processes meet after the burn-in to pick the best
## chain's order, and after the samples every process gets every chain's parts, so that each
## returns the whole result, the same bits as one process running every chain.  Every process
## must make the same call (the problem and settings are compared first); only rank 0 prints
## progress lines (of its own chains).  In a single process, or a build without MPI, it changes
## nothing.
## @end table
##
## @var{post} is n x n, @code{post(j, i)} the mean over the chains of @var{chainPost}, which is
## n x n x chains: per chain the mean over its sampled orders of P(j -> i | order).
## @var{indicators} (n x n x chains) is per chain the share of its sampled DAGs holding j -> i;
## @var{rhat} (n x n) the potential scale reduction factor (Gelman and Rubin) of each edge's
## indicator over the chains, NaN where it never changes (or for one chain), Inf where the chains
## hold different constant values.  @var{acceptance} (1 x chains) is the share of proposed moves
## taken, @var{orders} (n x chains) the highest-weight order each chain visited and @var{scores}
## its log weight; @var{dags} (n x n x samples logical) the DAGs kept; @var{times} the seconds of
## [tables, chains]; @var{restarted} (1 x chains logical) true where a chain took its samples from
## the best chain's order; @var{scoreStats} (2 x chains) the mean and the variance of the log
## weights of each chain's sampled orders, for the convergence of the score traces.
##
## Errors (identifier @code{dagkernels:orderMcmc:<reason>}): "candidates must be an n x n
## matrix ...", "child, the rows of parents and weights must count the families alike ..." and
## "chains must be one number ..." (likewise the other settings) (@code{size}); complex numbers
## (@code{complex}); "candidates(j,i) is set: a node cannot be its own parent", "child(f) is ...",
## "weights(f) is NaN ...", "chains must be a whole number from 1 to 4096 ...", "verbose must be
## true or false, not NaN", "... iterations
## after a burn-in of ..., thinned by ..., leave no sample" (@code{value}); "node i has more than
## 30 candidate parents" (@code{toolarge}); "parents(f,c) is node i, which is not a candidate
## parent of node i" and "parents(f,:) holds nodes j and k, both outside the candidates of node
## i ..." (@code{candidate}); "families f and g are the same ..." (@code{duplicate});
## "node i has no parent set of finite weight" and "the parents that some nodes cannot do without
## form a cycle ..." and "every order leaves some node without a parent set of finite weight
## ..." (@code{nodag}); "order MCMC over n nodes ... takes ... GB of memory ..."
## (@code{memory}); Ctrl-C (@code{interrupted}); spread, "the P processes did not all pass the
## same problem or settings ..." and the MPI library's own (@code{mpi}), and "process k of P
## failed: ..." where another process joined a collective with its failure (@code{process_failed},
## see @code{mpiStatus}).
##
## @example
## ## two nodes, each alone or with the other as its parent: P(1 -> 2) = e / (2 + 2 e)
## post = orderMcmc (! eye (2), [1 1 2 2], [0 2 0 1], [0 1 0 1], 4, 20000);
## post(1, 2)
## @end example
## @seealso{edge_posteriors, orderPosteriors, familyScores}
## @end deftypefn
