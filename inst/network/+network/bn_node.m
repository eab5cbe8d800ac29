## i = network.bn_node (names, x, caller, what)
## The number of the node that x names in a network: a name of names, or a whole number from 1
## to numel (names). Anything else is refused as an unknown node (identifier
## dagkernels:<caller>:unknown_node); what says which argument named it.
function i = bn_node (names, x, caller, what)
  n = numel (names);
  if (ischar (x) && (isrow (x) || isempty (x)))
    i = find (strcmp (names, x), 1);
    if (isempty (i))
      dagk.fail (caller, "unknown_node", "%s names the node '%s', which the network does not have",
                 what, x);
    endif
  elseif (isnumeric (x) && isscalar (x) && isreal (x) && x == fix (x) && x >= 1 && x <= n)
    i = double (x);
  elseif (isnumeric (x) && isscalar (x) && isreal (x))
    dagk.fail (caller, "unknown_node", "%s names node %s; the nodes are numbered 1 to %d",
               what, dagk.value_text (x), n);
  else
    dagk.fail (caller, "unknown_node", "%s must name a node: a name or a number from 1 to %d",
               what, n);
  endif
endfunction

%!test
%! names = {"a", "b", "c"};
%! assert (network.bn_node (names, "b", "f", "X"), 2);
%! assert (network.bn_node (names, int8 (3), "f", "X"), 3);
%!error id=dagkernels:f:unknown_node network.bn_node ({"a"}, "z", "f", "X")
%!error <X names node 2; the nodes are numbered 1 to 1> network.bn_node ({"a"}, 2, "f", "X")
%!error <X must name a node> network.bn_node ({"a"}, {1}, "f", "X")
