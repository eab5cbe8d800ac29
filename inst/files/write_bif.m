## -*- texinfo -*-
## @deftypefn {} {} write_bif (@var{net}, @var{file})
## Writes a discrete Bayesian network to @var{file} in the BIF text format.
##
## @var{net} is a struct as @code{read_bif} returns: @code{names} (1 x n cell of variable
## names), @code{states} (1 x n cell of cells of state names), @code{dag} (n x n,
## @code{dag(i, j)} for i -> j) and @code{cpt} (1 x n cell; @code{cpt@{i@}} of size
## [r_i, r_p1, r_p2, ...] over the parents in increasing node order, summing to one down its
## first dimension).  An optional field @code{name} names the network; it is "unknown" otherwise.
##
## Variables are written in node order, then one probability block per variable: a
## @code{table} line for a variable without parents, otherwise one line per parent configuration
## with the parents in increasing node order and the first parent changing fastest.  Each value
## is written with 15 significant digits, or 17 where 15 would not give the same double back,
## so that @code{read_bif} reads the same tables, bit for bit.  The file is written only once
## every check has passed, into a scratch file beside @var{file} that replaces it only when all
## of it reached the disk: a failed write (a full disk, say) is an error and leaves an existing
## @var{file} as it was.  A folder, device or pipe is refused as @var{file}.
##
## A name or state that is no BIF word (an ASCII letter or _ first, then letters, digits, _ or
## -; not a keyword of the format such as @code{variable} or @code{table}) is written as a word
## made from it (blanks and other bytes made _, a @code{v} or @code{s} before a leading digit,
## @code{_2}, @code{_3}, ... where two would be alike), and kept in a property line of its
## variable that other readers skip: @code{property original_name = "wet grass" ;} for the
## name, @code{property original_states = "1", "2" ;} for the states (bytes outside printable
## ASCII and @code{" % ; \ @{ @} /} as %XX).  @code{read_bif} reads such a file back to the
## same names.  A table of the wrong size, a value that is not a probability, a distribution
## that does not sum to one within 1e-6, names repeated and a cycle are refused.
##
## @example
## net = read_bif ("asia.bif");
## write_bif (net, "asia-copy.bif");
## @end example
## @seealso{read_bif, fit_cpts, sample_bn}
## @end deftypefn
function write_bif (net, file)
  if (nargin != 2)
    print_usage ();
  endif
  if (! ischar (file) || ! isrow (file))
    dagk.fail ("write_bif", "file", "FILE must be a file name");
  endif
  dagk.check_bn (net, "write_bif");
  names = net.names;
  n = numel (names);
  name = "unknown";
  if (isfield (net, "name"))
    name = net.name;
  endif
  if (! ischar (name) || ! isrow (name))
    dagk.fail ("write_bif", "not_a_word", "the network name must be a character string");
  endif
  name = files.bif_names ("ids", {name}, 1, "n");
  name = name{1};
  ## The words written for the names, and the labels that keep the names that are no BIF word.
  [ids, renamed] = files.bif_names ("ids", names, ones (1, n), "v");
  arity = cellfun ("numel", net.states);
  states = cellfun (@(s) s(:)', net.states, "uniformoutput", false);
  states = [states{:}];
  owner = repelem (1:n, arity);
  [stateIds, stateRenamed] = files.bif_names ("ids", states, owner, "s");
  stateFirst = cumsum ([1, arity]);
  props = repmat ({""}, 1, n);
  keys = files.bif_names ("keys");
  if (any (renamed))
    props(renamed) = strcat (["  property " keys{1} " = \""], files.bif_names ("encode", names(renamed)),
                             "\" ;\n");
  endif
  relabel = find (accumarray (owner(:), stateRenamed(:), [n 1])' > 0);
  if (! isempty (relabel))
    labels = files.bif_names ("encode", states);
    for i = relabel
      props{i} = [props{i}, "  property ", keys{2}, " = ", ...
                  comma_list(strcat ("\"", labels(stateFirst(i):stateFirst(i + 1) - 1), "\"")), " ;\n"];
    endfor
  endif

  ## The text of each block is made a group of blocks of one layout at a time (one sprintf each).
  dag = logical (net.dag);
  [q, pr, paFirst] = dagk.network_columns ("write_bif", names, arity, dag);
  np = diff (paFirst);
  values = cellfun (@(t) double (t(:)), net.cpt, "uniformoutput", false);
  text = numbers (vertcat (values{:}));
  valueFirst = cumsum ([1, arity .* q]);

  vars = cell (1, n);
  for r = unique (arity)
    at = find (arity == r);
    cells = [ids(at); num2cell(r(ones (1, numel (at)))); ...
             reshape(stateIds(stateFirst(at) + (0:r - 1)'), r, [])];
    vars(at) = each (["variable %s {\n  type discrete [ %d ] { ", repeated("%s, ", r), " };\n"], cells);
  endfor
  vars = strcat (vars, props, "}\n");

  probs = cell (1, n);
  root = np == 0;
  for r = unique (arity(root))
    at = find (root & arity == r);
    cells = [ids(at); reshape(text(valueFirst(at) + (0:r - 1)'), r, [])];
    probs(at) = each (["probability ( %s ) {\n  table ", repeated("%s, ", r), ";\n}\n"], cells);
  endfor
  for k = unique (np(! root))
    ## One line per configuration, first parent fastest: the parents' state words and the
    ## values of every line of these blocks go into one cell, a column per line.
    ofK = find (np == k);
    parents = reshape (pr(paFirst(ofK) + (0:k - 1)'), k, []);
    head = each (["probability ( %s | ", repeated("%s, ", k), " ) {\n"], [ids(ofK); reshape(ids(parents), k, [])]);
    body = cell (1, numel (ofK));
    for r = unique (arity(ofK))
      sel = arity(ofK) == r;
      at = ofK(sel);
      pa = parents(:, sel);
      Q = q(at);
      line = 1:sum (Q);
      config = line - repelem (cumsum ([0, Q(1:end-1)]), Q) - 1;
      cells = cell (k + r, numel (line));
      rest = config;
      for p = 1:k
        rp = arity(repelem (pa(p, :), Q));
        sub = mod (rest, rp);
        rest = (rest - sub) ./ rp;
        cells(p, :) = stateIds(stateFirst(repelem (pa(p, :), Q)) + sub);
      endfor
      cells(k + 1:end, :) = text(repelem (valueFirst(at), Q) + r * config + (0:r - 1)');
      lines = each (["  (", repeated("%s, ", k), ") ", repeated("%s, ", r), ";\n"], cells);
      ends = cumsum (Q);
      body(sel) = cellfun (@(a, b) [lines{a:b}], num2cell (ends - Q + 1), num2cell (ends),
                           "uniformoutput", false);
    endfor
    probs(ofK) = strcat (head, body, "}\n");
  endfor

  out = [{sprintf("network %s {\n}\n", name)}, vars, probs];
  files.write_file ("write_bif", file, [out{:}]);
endfunction

## The text of each column of cells through format, as a 1 x m cell: one sprintf, cut where the
## pieces end (a byte no name, number or label of a file holds marks each end).
function t = each (format, cells)
  text = sprintf ([format "\001"], cells{:});
  ends = find (text == "\001");
  t = files.text_pieces (text, [1, ends(1:end-1) + 1], diff ([0, ends]) - 1)';
endfunction

## The shortest of 15 or 17 significant digits that reads back as the same double.
function text = numbers (t)
  text = reshape (strsplit (sprintf ("%.15g\n", t)(1:end-1), "\n"), size (t));
  inexact = str2double (text) != t;
  if (any (inexact(:)))
    text(inexact) = strsplit (sprintf ("%.17g\n", t(inexact))(1:end-1), "\n");
  endif
endfunction

## k copies of "%s, " without the last ", ".
function t = repeated (slot, k)
  t = reshape (slot(ones (1, k), :)', 1, [])(1:end-2);
endfunction

function t = comma_list (c)
  t = sprintf ("%s, ", c{:})(1:end-2);
endfunction

%!shared net
%! net.names = {"rain", "grass"};
%! net.states = {{"yes", "no"}, {"wet", "dry"}};
%! net.dag = logical ([0 1; 0 0]);
%! net.cpt = {[0.2; 0.8], [1/3 0.2; 2/3 0.8]};
%!test
%! file = [tempname() ".bif"];
%! write_bif (net, file);
%! txt = fileread (file);
%! assert (! isempty (strfind (txt, "probability ( grass | rain ) {\n  (yes) 0.33333333333333331, 0.66666666666666663;\n  (no) 0.2, 0.8;\n}")));
%! back = read_bif (file);
%! assert (back.cpt, net.cpt);             # the same bits
%! delete (file);
%!test
%! ## A name that is no BIF word is written as one and kept in a property line.
%! file = [tempname() ".bif"];
%! wet = setfield (net, "names", {"rain", "wet grass"});
%! write_bif (wet, file);
%! txt = fileread (file);
%! assert (! isempty (strfind (txt, "variable wet_grass {\n  type discrete [ 2 ] { wet, dry };\n  property original_name = \"wet grass\" ;\n}")));
%! assert (read_bif (file), wet);
%! delete (file);
%!error <write_bif: NET.names\{1\} and NET.names\{2\} are both 'a'> write_bif (setfield (net, "names", {"a", "a"}), "x.bif")
%!error <write_bif: '/dev/full' is not a regular file> write_bif (net, "/dev/full")
%!error <write_bif: NET.dag has a cycle> write_bif (setfield (setfield (net, "dag", logical ([0 1; 1 0])), "cpt", {[0.5 0.5; 0.5 0.5], [0.5 0.5; 0.5 0.5]}), "x.bif")

%!demo
%! ## Rain makes the grass wet; the network is written, shown and read back.
%! net.names = {"rain", "grass"};
%! net.states = {{"yes", "no"}, {"wet", "dry"}};
%! net.dag = logical ([0 1; 0 0]);
%! net.cpt = {[0.2; 0.8], [0.9 0.2; 0.1 0.8]};
%! file = [tempname() ".bif"];
%! write_bif (net, file);
%! type (file);
%! back = read_bif (file);
%! isequal (back.cpt, net.cpt)
%! delete (file);
