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
## Names and states must be BIF words: non-empty, without blanks, quotes or any of
## @code{@{ @} ( ) [ ] , ; |}, and not starting with @code{//} or @code{/*}.  A name that is not
## is refused with an error that quotes it, as is a table of the wrong size, a value that is not
## a probability, a distribution that does not sum to one within 1e-6, and a cycle.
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
  states = net.states;
  name = "unknown";
  if (isfield (net, "name"))
    name = net.name;
  endif
  check_word (name, "the network name");
  bad = find (! bif_words (names), 1);
  if (! isempty (bad))
    check_word (names{bad}, "variable name");
  endif
  for i = find (! cellfun (@(s) all (bif_words (s)), states), 1)
    bad = find (! bif_words (states{i}), 1);
    check_word (states{i}{bad}, sprintf ("state name of '%s'", names{i}));
  endfor

  n = numel (names);
  out = cell (1, 2 * n + 1);
  out{1} = sprintf ("network %s {\n}\n", name);
  for i = 1:n
    out{1 + i} = sprintf ("variable %s {\n  type discrete [ %d ] { %s };\n}\n", names{i}, ...
                          numel (states{i}), comma_list (states{i}));
  endfor
  dag = logical (net.dag);
  for i = 1:n
    pa = find (dag(:, i))';
    r = numel (states{i});
    t = reshape (double (net.cpt{i}), r, []);
    text = numbers (t);
    if (isempty (pa))
      out{1 + n + i} = sprintf ("probability ( %s ) {\n  table %s;\n}\n", names{i}, ...
                                comma_list (text));
      continue;
    endif
    rp = cellfun ("numel", states(pa));
    q = dagk.table_columns ("write_bif", names{i}, r, rp);
    ## One line per configuration, first parent fastest: the parents' state names and the
    ## values go into one cell, a column per line, for one sprintf.
    np = numel (pa);
    sub = cell (1, np);
    [sub{:}] = ind2sub ([rp, 1], 1:q);
    cells = cell (np + r, q);
    for p = 1:np
      cells(p, :) = states{pa(p)}(sub{p});
    endfor
    cells(np + 1:end, :) = text;
    slot = "%s, ";
    format = ["  (", repeated(slot, np), ") ", repeated(slot, r), ";\n"];
    lines = sprintf (format, cells{:});
    out{1 + n + i} = sprintf ("probability ( %s | %s ) {\n%s}\n", names{i}, ...
                              comma_list (names(pa)), lines);
  endfor

  files.write_file ("write_bif", file, [out{:}]);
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

## Whether each text of a cell is a BIF word (see check_word), all at once.
function ok = bif_words (c)
  ok = cellfun ("isclass", c, "char") & cellfun ("size", c, 1) == 1 & ! cellfun ("isempty", c);
  if (all (ok))
    joined = [c{:}];
    owner = repelem (1:numel (c), cellfun ("length", c));
    badChar = joined == " " | (joined >= 9 & joined <= 13) | any (joined == '{}()[],;|"'(:), 1);
    ok(owner(badChar)) = false;
    ok &= ! (strncmp (c, "//", 2) | strncmp (c, "/*", 2));
  endif
endfunction

function check_word (w, what)
  if (! ischar (w) || ! isrow (w) || any (w == " " | (w >= 9 & w <= 13)) || any (ismember (w, '{}()[],;|"'))
      || strncmp (w, "//", 2) || strncmp (w, "/*", 2))
    if (ischar (w))
      dagk.fail ("write_bif", "not_a_word",
                 "%s '%s' cannot be written in BIF (no blanks, quotes or {}()[],;|)", what, w);
    endif
    dagk.fail ("write_bif", "not_a_word", "%s must be a character string", what);
  endif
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
%!error <write_bif: variable name 'b c' cannot be written in BIF> write_bif (setfield (net, "names", {"a", "b c"}), "x.bif")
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
