## read_bif and write_bif: the shared networks against a plain line-by-line reading of their
## probability lines, the round trip, the corners of the format, and malformed files.
%!shared data
%! data = fullfile (getenv ("DAGK_SOURCE_DIR"), "bench", "data");

%!function file = bif_file (text)
%!  file = [tempname() ".bif"];
%!  fid = fopen (file, "w");
%!  fwrite (fid, text);
%!  fclose (fid);
%!endfunction

%!function net = bif_text (text)
%!  file = bif_file (text);
%!  unwind_protect
%!    net = read_bif (file);
%!  unwind_protect_cleanup
%!    delete (file);
%!  end_unwind_protect
%!endfunction

## Every probability line of the file, read with a regular expression, gives the value the table
## holds at that line's states (parents put in increasing node order), to the file's precision.
%!function check_against_text (net, file)
%!  txt = strrep (fileread (file), "\r", "");
%!  blocks = regexp (txt, 'probability\s*\(\s*([^\s|)]+)\s*\|?([^)]*)\)\s*\{([^}]*)\}', "tokens");
%!  assert (numel (blocks), numel (net.names));
%!  arity = cellfun ("numel", net.states);
%!  for b = 1:numel (blocks)
%!    child = find (strcmp (net.names, blocks{b}{1}));
%!    listed = strtrim (strsplit (blocks{b}{2}, ","));
%!    listed = listed(! cellfun ("isempty", listed));
%!    pa = cellfun (@(p) find (strcmp (net.names, p)), listed);
%!    assert (find (net.dag(:, child))(:), sort (pa)(:));
%!    body = blocks{b}{3};
%!    if (isempty (pa))
%!      v = str2double (strsplit (regexp (body, 'table([^;]*);', "tokens"){1}{1}, ","));
%!      assert (net.cpt{child}(:)', v / sum (v), 1e-15);
%!      assert (v, net.cpt{child}(:)', 1e-6);
%!      continue;
%!    endif
%!    rows = regexp (body, '\(([^)]*)\)([^;]*);', "tokens");
%!    assert (numel (rows), prod (arity(pa)));
%!    [~, rank] = sort (pa);
%!    for r = 1:numel (rows)
%!      st = strtrim (strsplit (rows{r}{1}, ","));
%!      sub = cellfun (@(s, p) find (strcmp (net.states{p}, s)), st, num2cell (pa));
%!      sorted = zeros (size (sub));
%!      sorted(rank) = sub;
%!      t = reshape (net.cpt{child}, arity(child), []);
%!      col = 1 + (sorted - 1) * cumprod ([1, arity(sort (pa))(1:end-1)])';
%!      v = str2double (strsplit (rows{r}{2}, ","));
%!      assert (t(:, col)', v, 1e-6);
%!    endfor
%!  endfor
%!endfunction

## The network with the words write_bif writes for its names and states (child's states such as
## <5 and 12+ are no BIF words: the file holds words made from them, and the names as labels).
%!function net = as_written (net)
%!  n = numel (net.names);
%!  net.names = files.bif_names ("ids", net.names, ones (1, n), "v");
%!  arity = cellfun ("numel", net.states);
%!  ids = files.bif_names ("ids", [net.states{:}], repelem (1:n, arity), "s");
%!  net.states = mat2cell (ids, 1, arity);
%!endfunction

%!test
%! want = {"asia", 8, 8, 2; "sachs", 11, 17, 3; "child", 20, 25, 2; "insurance", 27, 52, 3};
%! for w = want'
%!   [name, n, edges, indegree] = w{:};
%!   file = fullfile (data, [name ".bif"]);
%!   net = read_bif (file);
%!   assert (numel (net.names), n);
%!   assert (nnz (net.dag), edges);
%!   assert (max (sum (net.dag, 1)), indegree);
%!   assert (islogical (net.dag));
%!   check_against_text (net, file);
%!   for i = 1:n
%!     assert (sum (net.cpt{i}, 1), ones (size (sum (net.cpt{i}, 1))), 1e-12);
%!   endfor
%!   ## Written and read back: the same network.  The written file also passes the line check.
%!   out = [tempname() ".bif"];
%!   write_bif (net, out);
%!   back = read_bif (out);
%!   check_against_text (as_written (back), out);
%!   delete (out);
%!   assert (back.names, net.names);
%!   assert (back.states, net.states);
%!   assert (back.dag, net.dag);
%!   for i = 1:n
%!     assert (size (back.cpt{i}), size (net.cpt{i}));
%!     assert (back.cpt{i}, net.cpt{i}, 2 * eps);
%!   endfor
%! endfor

## The corners of the format: a table with parents (variable slowest, last parent fastest),
## default lines, comments, quoted names, properties, probability blocks before their
## variables, CRLF and a byte-order mark, states without commas.
%!test
%! net = bif_text (["\xEF\xBB\xBF/* head */ network \"n x\" { property a = 1; }\r\n", ...
%!                  "probability ( c | b, a ) { table 0.1 0.2 0.3 0.4 0.9 0.8 0.7 0.6; }\r\n", ...
%!                  "variable a { type discrete [ 2 ] { a1 a2 }; property p; } // tail\r\n", ...
%!                  "variable \"b\" { type discrete [2] {b1,b2}; }\r\n", ...
%!                  "variable c { type discrete [ 2 ] { <5, >=5 }; }\r\n", ...
%!                  "probability ( a ) { table 1, 0; }\n", ...
%!                  "probability ( b | a ) { default 0.5, 0.5; (a2) 0.25, 0.75; }\n"]);
%! assert (net.names, {"a", "b", "c"});
%! assert (net.states{3}, {"<5", ">=5"});
%! assert (net.dag, logical ([0 1 1; 0 0 1; 0 0 0]));
%! assert (net.cpt{2}, [0.5 0.25; 0.5 0.75]);
%! ## c | b, a listed: P(c=1 | b=1, a=1) = 0.1, (b=1, a=2) = 0.2, (b=2, a=1) = 0.3, ...
%! c = net.cpt{3};                       # c(:, a, b)
%! assert (size (c), [2 2 2]);
%! assert (squeeze (c(1, :, :)), [0.1 0.3; 0.2 0.4]);
%! assert (squeeze (c(2, :, :)), [0.9 0.7; 0.8 0.6]);

## A value off by rounding is accepted and the table divided by its sum; one variable alone.
%!test
%! net = bif_text ("variable x { type discrete [ 3 ] { a, b, c }; } probability (x) { table 0.3333, 0.3333, 0.3333; }");
%! assert (net.cpt{1}, [1; 1; 1] / 3, eps);
%! assert (net.dag, false);

## Malformed files: each refused with its line.
%!test
%! head = "variable a { type discrete [ 2 ] { y, n }; }\nvariable b { type discrete [ 2 ] { y, n }; }\n";
%! cases = {
%!   "variable a { type discrete [ 2 ] { y, n } }\n", "line 1: found '}' where ';'"
%!   "\n\nvariable a { type discrete [ 3 ] { y, n }; }\n", "line 3: variable 'a' declares 3 states and names 2"
%!   "variable a { type discrete [ 2 ] { y, y }; }\n", "line 1: variable 'a' names a state twice"
%!   "variable a { type continuous; }\n", "line 1: variable 'a' is of type 'continuous'"
%!   "variable a { }\n", "line 1: variable 'a' has no type"
%!   "varible a { }\n", "line 1: found 'varible' where a keyword"
%!   "/* open\n\n", "line 1: comment not closed"
%!   "variable \"a { }\n", "line 1: quoted name not closed"
%!   [head "probability ( a ) { table 0.5, 0.5; }\n"], "line 2: variable 'b' has no probability block"
%!   [head "probability ( a ) { table 0.5, 0.5; }\nprobability ( b | a ) { (y) 0.5, 0.5; }\n"], "line 4: the table of 'b' has no entry for (n)"
%!   [head "probability ( a ) { table 0.5, 0.5; }\nprobability ( b | a ) { (y) 0.5, 0.5; (n) 0.1, 0.9;\n(y) 1, 0; }\n"], "line 5: parent configuration (y) of 'b' given twice"
%!   [head "probability ( a ) { table 0.5, 0.5; }\nprobability ( b | a ) { (y) 0.5, 0.5; (m) 0.1, 0.9; }\n"], "line 4: 'm' is not a state of 'a'"
%!   [head "probability ( a ) { table 0.5, 0.6; }\n"], "line 3: the probabilities of 'a' sum to 1.1, not 1"
%!   [head "probability ( a ) { table -0.5, 1.5; }\n"], "line 3: a value of 'a' is not a probability"
%!   [head "probability ( a ) { table 0.5, x; }\n"], "line 3: 'x' is not a number"
%!   [head "probability ( a ) { table 0.5; }\n"], "line 3: the table of 'a' holds 1 values, not 2"
%!   [head "probability ( a ) { table 0.5, 0.5; }\nprobability ( b | a ) { (y) 0.5; }\n"], "line 4: 1 values given for the 2 states of 'b'"
%!   [head "probability ( a ) { table 0.5, 0.5; }\nprobability ( b | a, a ) { (y, y) 0.5, 0.5; }\n"], "line 4: the parents of 'b' repeat"
%!   [head "probability ( a ) { table 0.5, 0.5; }\nprobability ( b | z ) { (y) 0.5, 0.5; }\n"], "line 4: parent 'z' of 'b' is not a declared"
%!   [head "probability ( z ) { table 0.5, 0.5; }\n"], "line 3: probability of 'z', which is not a declared"
%!   [head "probability ( a ) { table 0.5, 0.5; }\nprobability ( a ) { table 0.5, 0.5; }\n"], "line 4: a second probability block for 'a'"
%!   [head "probability ( a | b ) { (y) 0.5, 0.5; (n) 1, 0; }\n\nprobability ( b | a ) { (y) 0.5, 0.5; (n) 1, 0; }\n"], "the network has a cycle"
%!   [head "variable a { type discrete [ 2 ] { y, n }; }\n"], "line 3: variable 'a' is declared twice"
%!   [head "probability ( a ) { table 0.5, 0.5;\n"], "the file ends before '}'"
%!   "network x { property y;\n\n", "line 1: the block opened here is not closed"
%!   [regexprep(sprintf("variable v%d { type discrete [ 10 ] { a b c d e f g h i j }; }\n", 1:10), "%", "%%") "probability ( v10 | v1, v2, v3, v4, v5, v6, v7, v8, v9 ) { default 1 0 0 0 0 0 0 0 0 0; }\n"], "line 11: the table of 'v10' would hold 1e+10 entries"
%!   "", "declares no variable"
%! };
%! for c = 1:rows (cases)
%!   file = bif_file (sprintf (strrep (cases{c, 1}, "%", "%%")));
%!   try
%!     read_bif (file);
%!     msg = "(no error)";
%!   catch err
%!     msg = err.message;
%!   end_try_catch
%!   delete (file);
%!   assert (! isempty (strfind (msg, cases{c, 2})), sprintf ("case %d: '%s'", c, msg));
%! endfor

%!error <cannot open> read_bif (fullfile (tempdir (), "no such file.bif"))
%!error <FILE must be a file name> read_bif (3)

## write_bif refuses a network it could not write back, and leaves no file behind.
%!test
%! net.names = {"a", "b"};
%! net.states = {{"y", "n"}, {"y", "n"}};
%! net.dag = logical ([0 1; 0 0]);
%! net.cpt = {[0.5; 0.5], [0.9 0.2; 0.1 0.8]};
%! bad = {
%!   "names", {"a", "a"}, "node names must differ"
%!   "states", {{"y", "n"}, {"y", "y"}}, "variable 'b' names a state twice"
%!   "dag", logical([0 1; 1 0]), "NET.cpt{1} of 'a' is [2 1]; its states and parents make it [2 2]"
%!   "dag", [0 2; 0 0], "NET.dag must be an n x n matrix of zeros and ones"
%!   "cpt", {[0.5; 0.5], [0.9 0.2; 0.2 0.8]}, "sums to 1.1, not 1"
%!   "cpt", {[0.5; 0.5], [0.9 0.2 0.1; 0.1 0.8 0.9]}, "is [2 3]"
%!   "cpt", {[1.5; -0.5], [0.9 0.2; 0.1 0.8]}, "not a probability"
%!   "cpt", {[0.5; 0.5]}, "one table per variable"
%! };
%! file = [tempname() ".bif"];
%! for c = 1:rows (bad)
%!   broken = net;
%!   broken.(bad{c, 1}) = bad{c, 2};
%!   try
%!     write_bif (broken, file);
%!     msg = "(no error)";
%!   catch err
%!     msg = err.message;
%!   end_try_catch
%!   assert (! isempty (strfind (msg, bad{c, 3})), sprintf ("case %d: '%s'", c, msg));
%!   assert (! isfile (file));
%! endfor
%! cyclic = net;
%! cyclic.dag = logical ([0 1; 1 0]);
%! cyclic.cpt = {[0.5 0.5; 0.5 0.5], [0.5 0.5; 0.5 0.5]};
%! fail ("write_bif (cyclic, file)", "NET.dag has a cycle");
%! fail ("write_bif (rmfield (net, 'cpt'), file)", "NET has no field 'cpt'");
%! fail ("write_bif (net, fullfile (tempname (), 'x.bif'))", "cannot open");
%! net.name = "garden";
%! write_bif (net, file);
%! assert (! isempty (strfind (fileread (file), "network garden {")));
%! assert (read_bif (file).cpt, net.cpt);
%! delete (file);

## Text that is not UTF-8 (Latin-1 names and comments) is read byte for byte.
%!test
%! net = bif_text ("// caf\xE9\nvariable caf\xE9 { type discrete [ 2 ] { \xFCber, b }; }\nprobability ( caf\xE9 ) { table 0.5, 0.5; }\n");
%! assert (double (net.names{1}), double ("caf\xE9"));
%! assert (double (net.states{1}{1}), double ("\xFCber"));

## Damaged copies of two networks (a range deleted, a bracket or quote put in, the end cut off,
## a byte changed, also to one that is not UTF-8): each is read or refused with read_bif's own
## message, never an error from inside Octave.
%!test
%! rand ("state", 1);
%! texts = {fileread(fullfile (data, "asia.bif")), fileread(fullfile (data, "sachs.bif"))};
%! punct = "{}()[],;|\"/*\n ";
%! file = [tempname() ".bif"];
%! for t = 1:250
%!   txt = texts{1 + mod (t, 2)};
%!   for m = 1:(1 + floor (rand * 3))
%!     p = 1 + floor (rand * numel (txt));
%!     switch (floor (rand * 4))
%!       case 0
%!         txt(p:min (numel (txt), p + floor (rand * 20))) = [];
%!       case 1
%!         txt = [txt(1:p-1), punct(1 + floor (rand * numel (punct))), txt(p:end)];
%!       case 2
%!         txt = txt(1:p);
%!       case 3
%!         txt(p) = "0123456789.e-xa\xE9"(1 + floor (rand * 16));
%!     endswitch
%!     if (isempty (txt))
%!       break;
%!     endif
%!   endfor
%!   fid = fopen (file, "w");
%!   fwrite (fid, txt);
%!   fclose (fid);
%!   try
%!     net = read_bif (file);
%!     assert (numel (net.cpt), numel (net.names));
%!   catch err
%!     assert (strncmp (err.message, "read_bif: ", 10), sprintf ("%s\n--- file:\n%s", err.message, txt));
%!   end_try_catch
%! endfor
%! delete (file);
