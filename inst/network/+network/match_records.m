## data = network.match_records (caller, net, data, names, levels)
## Records as read_records gives them (data, with the column names and levels it returned) put
## in the network's terms: the columns taken in the network's order, matched by name (the
## records may hold them in any order, and more columns, which are left out), and each column's
## levels checked to be the network's states in the network's order, so that code k means the
## same state on both sides. names and levels may be [] (the records are then taken as they are,
## in the network's order), and levels alone may be [] (no level check).
##
## Refused, with identifiers dagkernels:<caller>:<reason>: names or levels of the wrong form
## (names, levels), a network variable missing from the names (missing_column),
## and levels that differ from the variable's states (level_mismatch: another order, with the
## read_records call that codes the file by the network's states; or other values).
function data = match_records (caller, net, data, names, levels)
  if (isempty (names))
    if (! isempty (levels))
      dagk.fail (caller, "levels", "\"levels\" need the records' \"names\" beside them");
    endif
    return;
  endif
  if (! (iscellstr (names) && isvector (names) && numel (names) == columns (data)))
    dagk.fail (caller, "names",
               "\"names\" must be a cell of %d column names, one per column of the records",
               columns (data));
  endif
  [found, at] = ismember (net.names, names);
  if (! all (found))
    dagk.fail (caller, "missing_column",
               "the records have no column '%s' of the network; their columns are: %s",
               net.names{find (! found, 1)}, strjoin (names(:)', ", "));
  endif
  if (! isempty (levels))
    if (! (iscell (levels) && numel (levels) == numel (names)))
      dagk.fail (caller, "levels",
                 "\"levels\" must be a cell of %d level lists, one per column of the records",
                 numel (names));
    endif
    for i = 1:numel (net.names)
      theirs = levels{at(i)};
      ours = net.states{i};
      if (isequal (theirs(:)', ours(:)'))
        continue;
      endif
      if (iscellstr (theirs) && numel (theirs) == numel (ours) && isempty (setxor (theirs, ours)))
        dagk.fail (caller, "level_mismatch",
                   ["the records code '%s' as {%s}, the network as {%s}: the same states in ", ...
                    "another order, so the codes mean other states; read the file with ", ...
                    "read_records (file, \"network\", net) to code it by the network's states"],
                   net.names{i}, strjoin (theirs, ", "), strjoin (ours, ", "));
      endif
      dagk.fail (caller, "level_mismatch",
                 ["the records code '%s' as {%s}, the network's states are {%s}; read the ", ...
                  "file with read_records (file, \"network\", net) to code it by the network's ", ...
                  "states (\"unknown\", \"missing\" reads other values as missing)"],
                 net.names{i}, strjoin (cellfun (@num2str, theirs, "UniformOutput", false), ", "),
                 strjoin (ours, ", "));
    endfor
  endif
  data = data(:, at);
endfunction

%!shared net
%! net = struct ("names", {{"rain", "grass"}}, "states", {{{"no", "yes"}, {"dry", "wet"}}});
%!test
%! data = [1 2 3; 2 1 1];                      # columns grass, note, rain
%! got = network.match_records ("f", net, data, {"grass", "note", "rain"},
%!                           {{"dry", "wet"}, {"a", "b", "c"}, {"no", "yes"}});
%! assert (got, [3 1; 1 2]);
%! assert (network.match_records ("f", net, data(:, 1:2), [], []), data(:, 1:2));
%!error id=dagkernels:f:missing_column network.match_records ("f", net, [1 1], {"rain", "wind"}, [])
%!error id=dagkernels:f:names network.match_records ("f", net, [1 1], {"rain"}, [])
%!error id=dagkernels:f:levels network.match_records ("f", net, [1 1], [], {{"a"}, {"b"}})
%!error <'rain' as \{yes, no\}, the network as \{no, yes\}: the same states in another order.*read_records \(file, "network", net\)> network.match_records ("f", net, [1 1], {"rain", "grass"}, {{"yes", "no"}, {"dry", "wet"}})
%!error <'grass' as \{dry, wet, soaked\}, the network's states are \{dry, wet\}> network.match_records ("f", net, [1 1], {"rain", "grass"}, {{"no", "yes"}, {"dry", "wet", "soaked"}})
