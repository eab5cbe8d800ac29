## The file functions on what a user's files and names can hold: text that must stay text in a
## picture, writes that fail, pipes, devices and folders given as files, sizes beyond memory,
## quoted blanks, CR line ends, and BIF lines that are wrong or said twice.

%!function file = put (file, text)
%!  fid = fopen (file, "w");
%!  fwrite (fid, text);
%!  fclose (fid);
%!endfunction

%!function msg = message_of (f)
%!  try
%!    f ();
%!    msg = "(no error)";
%!  catch err
%!    msg = [err.identifier " | " err.message];
%!  end_try_catch
%!endfunction

## Runs code in a child octave-cli under a shell limit (ulimit), SIGXFSZ ignored so that a write
## past a file-size limit fails as on a full disk; returns what it printed. The child loads no
## plug-in, so it and its shell start without the sanitizer runtimes a sanitizer build preloads:
## their shadow memory alone is more address space than a `ulimit -v` leaves.
%!function out = child (limit, code)
%!  inst = fullfile (getenv ("DAGK_SOURCE_DIR"), "inst");
%!  script = [tempname() ".m"];
%!  put (script, sprintf ("addpath ('%s');\n%s\n", inst, code));
%!  [~, out] = system (sprintf ("env -u LD_PRELOAD -u ASAN_OPTIONS -u UBSAN_OPTIONS -u DAGK_SANITIZE bash -c 'trap \"\" XFSZ; ulimit %s; exec octave-cli --norc --quiet --no-history %s' 2>&1", limit, script));
%!  delete (script);
%!endfunction

%!shared folder, net
%! folder = tempname ();
%! mkdir (folder);
%! net.names = {"rain", "grass"};
%! net.states = {{"yes", "no"}, {"wet", "dry"}};
%! net.dag = logical ([0 1; 0 0]);
%! net.cpt = {[0.2; 0.8], [0.9 0.2; 0.1 0.8]};

## Names and titles that would end gnuplot's string and run a command stay text.
%!test
%! if (isempty (file_in_path (getenv ("PATH"), "gnuplot")))
%!   return;
%! endif
%! here = pwd ();
%! cd (folder);
%! unwind_protect
%!   plot_posteriors ([0 .5; .5 0], {'a" at 1,1; system "touch pwned"; set label "b', 'c'}, "p.png");
%!   plot_posteriors ([0 .5; .5 0], {"x\ny; system \"touch pwned\"", 'end\'}, "p.png", ...
%!                    "title", 'T"; system "touch pwned"; \alpha');
%!   plot_posteriors (eye (2), {"\\alpha", "a_{b}^c @d"}, "p.png");
%!   assert (! isfile ("pwned"));
%!   assert (isfile ("p.png"));
%! unwind_protect_cleanup
%!   cd (here);
%! end_unwind_protect

## A write that does not reach the file is an error, and a file that stood there stays as it was
## (no scratch file left behind): /dev/full (directly and through a link) and a file-size limit.
%!test
%! assert (strfind (message_of (@() write_bif (net, "/dev/full")), "not a regular file") > 0);
%! assert (strfind (message_of (@() write_records ("/dev/full", [1 2], {"a", "b"})), "not a regular file") > 0);
%! link = fullfile (folder, "g.dot");
%! symlink ("/dev/full", link);
%! assert (strfind (message_of (@() plot_dag (zeros (2), [], link)), "dagkernels:plot_dag:not_regular") == 1);
%! unlink (link);
%! assert (strfind (message_of (@() write_bif (net, folder)), "is a folder") > 0);
%! good = fullfile (folder, "good.txt");
%! code = sprintf (["f = '%s'; big.names = {'a'}; big.states = {arrayfun(@(k) sprintf('s%%d', k), 1:4000, 'uniformoutput', false)};\n", ...
%!                  "big.dag = false; big.cpt = {ones(4000, 1) / 4000};\n", ...
%!                  "for w = {@() write_bif(big, f), @() write_records(f, (1:4000)', {'a'}), @() plot_dag(false(3000), [], [f '.dot'])}\n", ...
%!                  "  try, w{1}(); disp('no error'); catch e, disp(e.identifier); end\n", ...
%!                  "end\n"], good);
%! put (good, "good\n");
%! put ([good ".dot"], "good\n");
%! out = child ("-f 16", code);
%! assert (numel (strfind (out, "write_failed")), 3, out);
%! assert (fileread (good), "good\n");
%! assert (fileread ([good ".dot"]), "good\n");
%! assert (! any (strncmp ({dir(folder).name}, ".good", 5)), "a scratch file was left");

## Pipes, devices and folders are refused before anything is opened: a pipe without a writer
## would block in fopen for good, so any bound tells; this one holds on a slow, busy machine.
%!test
%! kPrompt = 30;
%! fifo = fullfile (folder, "pipe.csv");
%! [err, msg] = mkfifo (fifo, 600);
%! assert (err, 0, msg);
%! t = tic ();
%! assert (strfind (message_of (@() read_records (fifo)), "dagkernels:read_records:not_regular") == 1);
%! assert (strfind (message_of (@() read_bif (fifo)), "dagkernels:read_bif:not_regular") == 1);
%! assert (toc (t) < kPrompt);
%! unlink (fifo);
%! assert (strfind (message_of (@() read_records ("/dev/zero")), "not a regular file") > 0);
%! assert (strfind (message_of (@() read_records (folder)), "dagkernels:read_records:folder") == 1);
%! assert (strfind (message_of (@() read_bif (folder)), "is a folder; a file name is expected") > 0);

## A file larger than the memory its read needs is refused with the figures, the file closed and
## the session as it was (a child with a 1.5 GB address space and a 64 MB file).
%!test
%! big = fullfile (folder, "big.csv");
%! fid = fopen (big, "w");
%! fwrite (fid, ["a,b\n", repmat("x,1\n", 1, 2^24)]);
%! fclose (fid);
%! out = child ("-v 1500000", sprintf (["try, read_records ('%s'); disp ('read'); catch e, disp (e.message); end\n", ...
%!                                      "disp (numel (fopen ('all'))); x = zeros (1, 1e6); disp ('alive')"], big));
%! delete (big);
%! assert (! isempty (regexp (out, "reading '[^']*big.csv' \\([\\d.]+ MB\\) takes [\\d.]+ GB of memory")), out);
%! assert (! isempty (regexp (out, "\\n0\\nalive")), out);

## write_records then read_records gives back any names and levels write_records accepts:
## blanks at either end, quotes, delimiters, line breaks of every kind, tabs, non-ASCII bytes.
%!test
%! names = {" lead", "trail ", "q\"uote", "a,b", "tab\there"};
%! levels = {{" x ", "x", "x  "}, {"a\nb", "a\r\nb", "a\rb"}, {"\"", "\"\"", "'"}, ...
%!           {" NA ", "N A", "na"}, {"caf\xC3\xA9", "\xE9t\xE9", "e;f"}};
%! rand ("state", 3);
%! data = 1 + floor (3 * rand (40, 5));
%! data(1:3, :) = repmat ((1:3)', 1, 5);
%! file = fullfile (folder, "round.csv");
%! for delim = {",", "\t", ";"}
%!   write_records (file, data, names, levels, "delimiter", delim{1});
%!   [back, gotNames, got] = read_records (file);
%!   assert (gotNames, names);
%!   for j = 1:5
%!     assert (got{j}(back(:, j)), levels{j}(data(:, j)));
%!   endfor
%! endfor
%! fail ("write_records (file, [1; 2], {'a'}, {{'x', 'x'}})", "level 2 of column 1 repeats 'x'");
%! fail ("write_records (file, [1; 2], {'a'}, {{'7', '07'}})", "level 2 of column 1 \\('07'\\) would read back as '7'");
%! fail ("write_records (file, [1 1; 2 1], {'a', 'a'}, {{'x', 'y'}, {'z'}})", "node names must differ");

## Quoted text is kept exactly, unquoted text loses its blanks; CR-only line ends are line ends;
## a tab inside a quoted header name does not make a tab-separated file; "missing", "keep".
%!test
%! file = fullfile (folder, "q.csv");
%! put (file, "a,b\n\" x \",1\n\"x\",2\n x ,3\n");
%! [d, ~, l] = read_records (file);
%! assert (d(:, 1), [1; 2; 2]);
%! assert (l{1}, {" x ", "x"});
%! put (file, "a,b\r1,2\r3,4\r");
%! [d, n] = read_records (file);
%! assert (n, {"a", "b"});
%! assert (d, [1 1; 2 2]);
%! put (file, "\"tab\there\",b\n1,2\n");
%! [d, n] = read_records (file);
%! assert (n, {"tab\there", "b"});
%! put (file, "a,b\nx,1\n,2\ny,NA\n");
%! [d, n, l, kept] = read_records (file, "missing", "keep");
%! assert (d, [1 1; NaN 2; 2 NaN]);
%! assert (kept, true (3, 1));
%! assert (l, {{"x", "y"}, {"1", "2"}});

## read_bif: a complex value, a second table or default line are refused with their line; write
## then read gives the same bits on every pass.
%!test
%! head = "variable a { type discrete [ 2 ] { y, n }; }\nvariable b { type discrete [ 2 ] { y, n }; }\n";
%! cases = {
%!   "probability ( a ) { table 0.3+1e-4i, 0.7; }\n", "line 3: '0.3+1e-4i' is not a real number"
%!   "probability ( a ) { table 0.5, 0.5;\n table 0.1, 0.9; }\n", "line 4: a second table for 'a'"
%!   "probability ( a ) { table 0.5, 0.5; }\nprobability ( b | a ) { default 0.5, 0.5;\n default 0.1, 0.9; }\n", "line 5: a second default line for 'b'"
%!   "probability ( a ) { table 0.5, 0.5; }\nprobability ( b | a ) { (y) 0.5, 0.5; (n) 0.5i, 0.5; }\n", "line 4: '0.5i' is not a real number"
%!   "probability ( a ) { table 0.5, 0.5; }\nprobability ( b | a ) { (y) 0.5, 0.5; (n) 0.1, 0.9;\n table 1, 0, 1, 0; }\n", "line 5: a second table for 'b'"
%! };
%! file = fullfile (folder, "t.bif");
%! for c = 1:rows (cases)
%!   put (file, [head cases{c, 1}]);
%!   msg = message_of (@() read_bif (file));
%!   assert (! isempty (strfind (msg, cases{c, 2})), sprintf ("case %d: %s", c, msg));
%! endfor
%! rand ("state", 7);
%! dag = logical ([0 1 1; 0 0 1; 0 0 0]);
%! fitted = fit_cpts (dag, 1 + floor (3 * rand (37, 3)), "ess", 1 / 3);
%! write_bif (fitted, file);
%! back = read_bif (file);
%! assert (back.cpt, fitted.cpt);          # the same bits
%! for pass = 1:3
%!   write_bif (back, file);
%!   again = read_bif (file);
%!   assert (again.cpt, fitted.cpt);
%!   back = again;
%! endfor

## Messages that name what was wrong: a folder as a file, arity Inf, a name given twice.
%!test
%! assert (strfind (message_of (@() fit_cpts ([0 1; 0 0], [1 1], "arity", [2 Inf])), "arity(2) is Inf") > 0);
%! assert (strfind (message_of (@() fit_cpts ([0 1; 0 0], [1 1], "names", {"a", "a"})), "dagkernels:fit_cpts:repeated_name") == 1);
%! assert (strfind (message_of (@() sample_bn (net, 1e9)), "dagkernels:sample_bn:memory") == 1);
%! confirm_recursive_rmdir (false);
%! rmdir (folder, "s");

## A rewrite keeps a file's rights: a private file stays private, an executable one executable;
## a write-protected file is written only where a plain open for writing may write it (always
## as the administrator, never otherwise), and keeps its protection. A name of 250 bytes, which
## the system takes, is written. As the administrator, a file of another owner keeps its owner.
%!test
%! folder = tempname ();
%! mkdir (folder);
%! modes = {"600", "640", "755", "444", "4755"};
%! for k = 1:numel (modes)
%!   f = put (fullfile (folder, sprintf ("r%d.csv", k)), "old\n");
%!   system (sprintf ("chmod %s '%s'", modes{k}, f));
%!   fid = fopen (f, "r+");
%!   plain = fid >= 0;
%!   if (plain)
%!     fclose (fid);
%!   endif
%!   msg = message_of (@() write_records (f, [1 2; 2 1], {"a", "b"}));
%!   if (plain)
%!     assert (msg, "(no error)");
%!     assert (fileread (f), "a,b\n1,2\n2,1\n");
%!   else
%!     assert (strncmp (msg, "dagkernels:write_records:cannot_open", 36), msg);
%!     assert (fileread (f), "old\n");
%!   endif
%!   info = stat (f);
%!   assert (dec2base (bitand (info.mode, 4095), 8), modes{k});
%! endfor
%! long = fullfile (folder, [repmat("n", 1, 246) ".csv"]);
%! write_records (long, [1; 2], {"a"});
%! assert (fileread (long), "a\n1\n2\n");
%! write_records (long, [2; 1], {"a"});
%! assert (fileread (long), "a\n2\n1\n");
%! mine = stat (long);
%! if (mine.uid == 0)
%!   f = put (fullfile (folder, "theirs.csv"), "old\n");
%!   system (sprintf ("chown 65534:65534 '%s'; chmod 640 '%s'", f, f));
%!   write_bif (struct ("names", {{"a"}}, "states", {{{"x", "y"}}}, "dag", false,
%!                      "cpt", {{[0.5; 0.5]}}), f);
%!   info = stat (f);
%!   assert ([info.uid, info.gid, bitand(info.mode, 511)], [65534, 65534, 416]);
%! endif
%! left = {dir(folder).name};
%! assert (left(strncmp (left, ".", 1) & ! ismember (left, {".", ".."})), cell (1, 0));
%! confirm_recursive_rmdir (false);
%! rmdir (folder, "s");

## Names that are no BIF word go through write_bif and back through read_bif unchanged: blanks,
## commas, quotes, backslashes, line breaks, braces, semicolons, bars, percent signs, UTF-8,
## leading digits, keywords, names made only of other bytes, names that make the same word, and
## long ones. The file is ASCII, and outside its property lines every name is a plain word.
%!test
%! odd = {"wet grass", "a,b", "q\"uote", "back\\slash", "line\nbreak", "{brace}", "semi;colon", ...
%!        "bar|pipe", "100%", "caf\xC3\xA9", "1st", "variable", "TABLE", " ", "_", "a b", "a_b", ...
%!        "//not a comment", "/*", repmat("long name ", 1, 50), "12+", "<5", "Asy/Patch", "x\ty"};
%! n = numel (odd);
%! states = arrayfun (@(k) odd(mod (k + (0:2), n) + 1), 1:n, "uniformoutput", false);
%! states{3} = {"1", "2", "01"};
%! states{4} = {"y", "n", "y n"};
%! dag = false (n);
%! dag(sub2ind ([n n], 1:n-1, 2:n)) = true;
%! dag(1, 5) = true;
%! rand ("state", 3);
%! cpt = cell (1, n);
%! for i = 1:n
%!   t = rand ([3, 3 * ones(1, nnz (dag(:, i))), 1]);
%!   cpt{i} = t ./ sum (t, 1);
%! endfor
%! net = struct ("names", {odd}, "states", {states}, "dag", dag, "cpt", {cpt});
%! file = [tempname() ".bif"];
%! unwind_protect
%!   write_bif (net, file);
%!   txt = fileread (file);
%!   assert (all (txt == "\n" | (txt >= 32 & txt <= 126)));
%!   plain = regexprep (txt, "property [^\n]*\n", "");
%!   words = regexp (plain, "[^\\s{}()\\[\\],;|]+", "match");
%!   keywords = {"network", "variable", "probability", "type", "discrete", "table"};
%!   numeric = ! isnan (str2double (words));
%!   okWord = ! cellfun ("isempty", regexp (words, "^[A-Za-z_][A-Za-z0-9_-]*$", "once"));
%!   assert (all (numeric | okWord), strjoin (words(! (numeric | okWord)), " "));
%!   assert (read_bif (file), net);
%!   ## The words of the file are unique, as read there and back again.
%!   write_bif (read_bif (file), file);
%!   assert (fileread (file), txt);
%! unwind_protect_cleanup
%!   delete (file);
%! end_unwind_protect

## A column named "wet grass" through reading, learning, fitting, writing and reading back; and
## labels that cannot be a network's names are refused with their line.
%!test
%! folder = tempname ();
%! mkdir (folder);
%! unwind_protect
%!   csv = fullfile (folder, "garden.csv");
%!   rand ("state", 5);
%!   rain = rand (200, 1) < 0.3;
%!   wet = xor (rain, rand (200, 1) < 0.1);
%!   lv = {"no", "yes"};
%!   text = [sprintf("rain,\"wet grass\"\n"), sprintf("%s,%s\n", [lv(rain + 1)'; lv(wet + 1)']{:})];
%!   put (csv, text);
%!   [data, names, levels] = read_records (csv);
%!   assert (names, {"rain", "wet grass"});
%!   dag = learn_dag (data);
%!   fitted = fit_cpts (dag, data, "names", names, "states", levels);
%!   bif = fullfile (folder, "garden.bif");
%!   write_bif (fitted, bif);
%!   assert (read_bif (bif), fitted);
%!   head = "variable a { type discrete [ 2 ] { y, n }; property original_name = \"b\" ; }\nvariable b { type discrete [ 2 ] { y, n }; }\nprobability ( a ) { table 0.5, 0.5; }\nprobability ( b ) { table 0.5, 0.5; }\n";
%!   cases = {
%!     head, "line 2: variable 'b' and the variable of line 1 are both named \"b\""
%!     strrep(head, "\"b\" ;", "\"%4\" ;"), "line 1: original_name '%4' of 'a' is no name"
%!     strrep(head, "\"b\" ;", "\"\" ;"), "line 1: original_name '' of 'a' is no name"
%!     strrep(head, "original_name = \"b\"", "original_states = \"p\""), "line 1: original_states of 'a' names 1 states, not 2"
%!     strrep(head, "original_name = \"b\"", "original_states = \"p\", \"p\""), "line 1: original_states of 'a' names \"p\" twice"
%!     strrep(head, "original_name = \"b\" ;", "original_name = \"c\" ; property original_name = \"d\" ;"), "line 1: a second original_name of 'a'"
%!     strrep(head, "original_name = \"b\"", "original_name \"b\""), "line 1: found 'b' where = should be"
%!   };
%!   for c = 1:rows (cases)
%!     put (bif, cases{c, 1});
%!     msg = message_of (@() read_bif (bif));
%!     assert (! isempty (strfind (msg, cases{c, 2})), sprintf ("case %d: %s", c, msg));
%!     assert (strncmp (msg, "dagkernels:read_bif:", 20), msg);
%!   endfor
%!   ## Other properties are read over as before, a label property of another name among them.
%!   put (bif, strrep (head, "original_name = \"b\"", "label = \"wet grass\""));
%!   assert (read_bif (bif).names, {"a", "b"});
%! unwind_protect_cleanup
%!   confirm_recursive_rmdir (false);
%!   rmdir (folder, "s");
%! end_unwind_protect
