## model = network.bn_model (net, caller)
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

%!test
%! net.names = {"a", "b", "c"};
%! net.states = {{"x", "y"}, {"u", "v", "w"}, {"p", "q"}};
%! net.dag = logical ([0 0 1; 0 0 0; 0 1 0]);     # a -> c -> b
%! net.cpt = {[0.5; 0.5], repmat([0.2; 0.3; 0.5], 1, 2), single([0.9 0.4; 0.1 0.6])};
%! m = network.bn_model (net, "f");
%! assert (m.arity, [2 3 2]);
%! assert (m.fam, {1, [2 3], [1 3]});
%! assert (m.perm, {[1 2], [1 2], [2 1]});
%! assert (class (m.cpt{3}), "double");
%!error <f: NET must be a scalar struct> network.bn_model (1, "f")
