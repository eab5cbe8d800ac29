## [post, chainPost, indicators, rhat, acceptance, orders, scores, dags, times, restarted] = orderMcmc (candidates, child, parents, weights, chains, iterations)
## [...] = orderMcmc (candidates, child, parents, weights, chains, iterations, burnIn, thin, seed, samples, verbose)
##
## Edge posteriors sampled over node orders (order MCMC) from a list of families whose parents
## are each node's candidates.  Node i's term for an order is the log of the sum of exp (weight)
## over its listed parent sets that lie before it; an order weighs the product of its nodes'
## terms, as in orderPosteriors, so the samples follow the same distribution over orders.  Per
## node a table of those sums over every subset of its K candidates (2^K doubles) turns the term
## into one lookup; a move (two neighbours swapped, two nodes anywhere swapped, one node moved to
## another place, each proposed with a symmetric choice) looks up again only the nodes whose
## predecessors changed, and is taken by the Metropolis rule.  Each sampled order adds, for every
## edge j -> i, its probability given the order, and one DAG drawn from each node's allowed sets.
##
## Each chain starts from a random order in which every node follows the candidates it cannot do
## without.  After the burn-in, a chain whose best order weighs less than e^-20 of the best
## chain's best (caught in a mode the posterior gives no weight) takes its samples from that
## order on; chains within the margin keep their own, so rhat still shows modes of weight.  Each
## chain runs on its own thread with its own random stream (xoshiro256**, seeded from seed
## and the chain number): the results are the same bits for any number of threads, and the same
## seed repeats them.  Ctrl-C ends a long call with the error "interrupted".
##
## Arguments
##   candidates  n x n, nonzero at (j, i) when node j may be a parent of node i (K_i <= 30 per node)
##   child       m node numbers, 1 to n
##   parents     m x k node numbers, 0 for none (as familyScores takes them); each a candidate of
##               its child, none listed twice; no family listed twice
##   weights     m log weights (score plus log prior), finite or -Inf (left out)
##   chains      the number of chains, 1 to 4096
##   iterations  moves proposed per chain, burn-in included
##   burnIn      iterations before the first sample (default 0), thin: iterations between two
##               samples (default 1): each chain samples floor ((iterations - burnIn) / thin) orders
##   seed        a finite number (default 1)
##   samples     the number of DAGs to keep, spread evenly over the chains' samples (default 0)
##   verbose     true for a progress line every 3 seconds with the largest rhat so far
##
## Result
##   post        n x n, post(j, i) the mean over the chains of chainPost
##   chainPost   n x n x chains, per chain the mean over its sampled orders of P(j -> i | order)
##   indicators  n x n x chains, per chain the share of its sampled DAGs holding j -> i
##   rhat        n x n, the potential scale reduction factor (Gelman and Rubin) of each edge's
##               indicator over the chains; NaN where it never changes (or for one chain), Inf
##               where the chains hold different constant values
##   acceptance  1 x chains, the share of proposed moves taken
##   orders      n x chains, the highest-weight order each chain visited
##   scores      1 x chains, its log weight
##   dags        n x n x samples logical, the DAGs kept
##   times       seconds: [tables, chains]
##   restarted   1 x chains logical, true where a chain took its samples from the best chain's order
##
## Errors
##   candidates must be an n x n matrix ...          node i has more than 30 candidate parents
##   parents(f,c) is node j, which is not a candidate parent of node i
##   families f and g are the same ...               weights(f) is NaN ...
##   ... iterations after a burn-in of ..., thinned by ..., leave no sample
##   node i has no parent set of finite weight       the parents that some nodes cannot do without form a cycle ...
##   n nodes need ... GB of memory for the candidate tables ...
##
## Example
##   % two nodes, each alone or with the other as its parent: P(1 -> 2) = e / (2 + 2 e)
##   post = orderMcmc (true (2) & ! eye (2), [1 1 2 2], [0 2 0 1], [0 1 0 1], 4, 20000);
##   post(1, 2)
##
## See also: edge_posteriors, orderPosteriors, familyScores.
