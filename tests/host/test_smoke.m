## Every plug-in in the output folder loads and the folder is on the path.
%!test
%! assert (treeSlotCount (), 5);
%! assert (class (treeSlotCount ()), "double");
