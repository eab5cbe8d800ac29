## model = dagk.bn_model (net, caller)
## A checked network (read_bif's struct) in the form the inference routines use: the numbers of
## states, the parents and each family's variables in increasing order with the permutation
## that brings a table into that order. Refused as dagk.check_bn refuses.
function model = bn_model (net, caller)
  dagk.check_bn (net, caller);
  n = numel (net.names);
  dag = logical (net.dag);
  model.n = n;
  model.arity = cellfun ("numel", net.states(:)');
  model.dag = dag;
  model.cpt = cellfun (@double, net.cpt(:)', "uniformoutput", false);
  model.fam = cell (1, n);
  model.perm = cell (1, n);
  for i = 1:n
    [model.fam{i}, model.perm{i}] = sort ([i, find(dag(:, i))']);
    if (numel (model.perm{i}) == 1)
      model.perm{i} = [1 2];
    endif
  endfor
  model.caller = caller;
endfunction
