## data = sample_network (net, nRecords, seed)
## Draws nRecords records from a discrete network by forward sampling in topological order.
##
## Arguments:
##   net       a struct as example_network returns (fields arity, dag, cpt); node numbers must
##             be a topological order (every parent numbered below its child)
##   nRecords  number of records
##   seed      seed of the generator, so the same call gives the same data
## Result: nRecords x n double matrix of values 1..arity(i).
##
## The parent configuration of each record is the column of the conditional table, found with
## tupleToLinear from the parents' values.
##
## Example:
##   data = sample_network (example_network (), 1000, 7);
##
## See also: example_network, tupleToLinear.
function data = sample_network (net, nRecords, seed)
  rand ("state", seed);
  n = numel (net.arity);
  data = zeros (nRecords, n);
  for i = 1:n
    pa = find (net.dag(:, i))';
    if (any (pa >= i))
      error ("sample_network: node %d has a parent numbered after it", i);
    endif
    if (isempty (pa))
      config = ones (nRecords, 1);
    else
      config = tupleToLinear (net.arity(pa), data(:, pa));
    endif
    cum = cumsum (net.cpt{i}(:, config), 1)';
    data(:, i) = 1 + sum (rand (nRecords, 1) > cum(:, 1:end-1), 2);
  endfor
endfunction
