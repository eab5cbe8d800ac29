## cmp = compare_graphs (trueDag, learnedDag)
## How a learned DAG differs from the true one, edge by edge.
##
## Result: a struct with counts of edges
##   recovered  in both graphs with the same direction
##   reversed   in both graphs with opposite directions
##   missing    in the true graph only (in neither direction in the learned one)
##   extra      in the learned graph only (in neither direction in the true one)
##   shd        structural Hamming distance: missing + extra + reversed
##   trueEdges, learnedEdges  the edge counts of the two graphs
function cmp = compare_graphs (trueDag, learnedDag)
  T = trueDag != 0;
  L = learnedDag != 0;
  cmp.recovered = nnz (T & L);
  cmp.reversed = nnz (T & L' & ! L);
  cmp.missing = nnz (T & ! L & ! L');
  cmp.extra = nnz (L & ! T & ! T');
  cmp.shd = cmp.missing + cmp.extra + cmp.reversed;
  cmp.trueEdges = nnz (T);
  cmp.learnedEdges = nnz (L);
endfunction
