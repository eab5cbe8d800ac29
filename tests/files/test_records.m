## read_records and write_records: codes and levels against unique() on the same strings, in
## every layout of the file (CSV, TSV, CRLF, byte-order mark, all fields quoted), missing values,
## and malformed files with their line.

%!function file = text_file (text)
%!  file = [tempname() ".csv"];
%!  fid = fopen (file, "w");
%!  fwrite (fid, text);
%!  fclose (fid);
%!endfunction

%!function msg = read_error (text, varargin)
%!  file = text_file (text);
%!  try
%!    read_records (file, varargin{:});
%!    msg = "(no error)";
%!  catch err
%!    msg = err.message;
%!  end_try_catch
%!  delete (file);
%!endfunction

%!function s = ifelse_quote (s, delim, quoteAll, q)
%!  if (quoteAll || any (s == delim | s == '"'))
%!    s = q (s);
%!  endif
%!endfunction

## Values that share their first 8 or 16 bytes, hold the delimiter, quotes, blanks, non-ASCII
## bytes; integers with signs and leading zeros.
%!test
%! rand ("state", 1);
%! pool = {"a", "b", "ab", "alpha_beta", "alpha_betb", "alpha_beta_gamma_1", ...
%!         "alpha_beta_gamma_2", "x,y", "say \"hi\"", "Zebra", "zebra", "caf\xC3\xA9", "12ab", "1e3"};
%! ints = {"3", "-2", "007", "7", "10", "+4", "0"};
%! N = 300;
%! pick = @(set) set(1 + floor (rand (N, 1) * numel (set)));
%! cols = {pick(pool), pick(ints), pick(pool(1:3)), pick({"only"})};
%! names = {"words", "numbers", "short", "one value"};
%! ## Reference codes: names by unique (character order), integers by their value.
%! want = zeros (N, 4);
%! wantLevels = cell (1, 4);
%! for j = [1 3 4]
%!   [wantLevels{j}, ~, want(:, j)] = unique (cols{j});
%!   wantLevels{j} = wantLevels{j}(:)';
%! endfor
%! [v, ~, want(:, 2)] = unique (str2double (cols{2}));
%! wantLevels{2} = arrayfun (@(x) sprintf ("%d", x), v(:)', "uniformoutput", false);
%! layouts = {",", "\n", "", false; "\t", "\n", "", false; ",", "\r\n", "\xEF\xBB\xBF", false;
%!            ";", "\r\n", "", true; ",", "\n", "\xEF\xBB\xBF", true};
%! for L = layouts'
%!   [delim, eol, bom, quoteAll] = L{:};
%!   q = @(s) ['"', strrep(s, '"', '""'), '"'];
%!   field = @(s) ifelse_quote (s, delim, quoteAll, q);
%!   lines = {strjoin(cellfun (field, names, "uniformoutput", false), delim)};
%!   for k = 1:N
%!     row = cellfun (@(c) field (c{k}), cols, "uniformoutput", false);
%!     lines{end+1} = strjoin (row, delim);
%!   endfor
%!   file = text_file ([bom, strjoin(lines, eol), eol]);
%!   [data, gotNames, levels, kept] = read_records (file);
%!   [data2] = read_records (file, "delimiter", delim);
%!   delete (file);
%!   assert (gotNames, names);
%!   assert (data, want);
%!   assert (data2, want);
%!   assert (levels, wantLevels);
%!   assert (kept, true (N, 1));
%! endfor

## write_records and read_records give the same codes back, with and without levels.
%!test
%! rand ("state", 2);
%! data = [1 + floor(rand (50, 1) * 3), 1 + floor(rand (50, 1) * 2)];
%! data(1:3, :) = [1 1; 2 2; 3 1];
%! levels = {{"low, really", " mid", "high \"top\""}, {"n/a", "yes"}};
%! file = [tempname() ".csv"];
%! write_records (file, data, {"level", "flag"}, levels);
%! [back, names, got] = read_records (file);
%! ## Read back sorted by character, " mid" with its blank (quoted text is kept exactly):
%! ## " mid" < "high..." < "low...".
%! assert (names, {"level", "flag"});
%! assert (got{1}, {" mid", "high \"top\"", "low, really"});
%! assert (back(:, 1), [3 1 2](data(:, 1))');
%! assert (back(:, 2), data(:, 2));
%! write_records (file, [5 -1; 7 -1; 5 3], {"a", "b"}, "delimiter", "\t");
%! [back, ~, got] = read_records (file);
%! assert (back, [1 1; 2 1; 1 2]);
%! assert (got, {{"5", "7"}, {"-1", "3"}});
%! write_records (file, zeros (0, 2), {"a", "b"});
%! assert (fileread (file), "a,b\n");
%! write_records (file, zeros (0, 1), {"a"}, {{"x"}});
%! assert (fileread (file), "a\n");
%! fail ("write_records (file, [1; 4], {'a'}, {{'x', 'y'}})", "code 4 in record 2 of column 1");
%! fail ("write_records (file, [1; 2], {'a'}, {{'x', 'NA'}})", "level 2 of column 1 \\('NA'\\) would read back as a missing value");
%! fail ("write_records (file, [1 2], {'a'})", "NAMES must be a cell of 2 names");
%! delete (file);

## Missing values: refused with record, line and column, or the records dropped.
%!test
%! text = "a,b\nx,1\n\ny,NA\nz,2\n?,3\n\"\",4\nx,5\n";
%! hint = ' (the option "missing" takes "drop" to leave such records out, "keep" to read them as NaN)';
%! assert (read_error (text), ["read_records: record 2 (line 4), column 2 ('b'): missing value 'NA'" hint]);
%! file = text_file (text);
%! [data, names, levels, kept] = read_records (file, "missing", "drop");
%! delete (file);
%! assert (kept, logical ([1 0 1 0 0 1]'));
%! assert (data, [1 1; 2 2; 1 3]);
%! assert (levels, {{"x", "z"}, {"1", "2", "5"}});
%! assert (read_error ("a,b\nx, \n"), ["read_records: record 1 (line 2), column 2 ('b'): missing value ' '" hint]);
%! ## The value named is the one of the record named, not the column's first kind of missing.
%! assert (read_error ("a,b\nx,1\ny,NA\nz,?\n", "missing", "error"), ["read_records: record 2 (line 3), column 2 ('b'): missing value 'NA'" hint]);
%! assert (read_error ("a,b\nx,1\nz,?\ny,NA\n"), ["read_records: record 2 (line 3), column 2 ('b'): missing value '?'" hint]);
%! file = text_file ("a\nNA\n");
%! [data, ~, levels, kept] = read_records (file, "missing", "drop");
%! delete (file);
%! assert (size (data), [0 1]);
%! assert (levels, {cell(1, 0)});
%! assert (kept, false);

## Quoted fields may hold line breaks; the line numbers of later errors still count them.
%!test
%! file = text_file ("name,\"note\"\r\nx,\"two\r\nlines\"\r\ny,\"a \"\"q\"\"\"\r\n");
%! [data, names, levels] = read_records (file);
%! delete (file);
%! assert (names, {"name", "note"});
%! assert (levels{2}, {"a \"q\"", "two\r\nlines"});
%! assert (data, [1 2; 2 1]);
%! assert (read_error ("a,b\n1,\"x\ny\"\n2\n"), "read_records: record 2 (line 4) has 1 fields; the header has 2");

## Whole numbers: -0 is 0, and digit strings too long to be exact in a double stay names.
%!test
%! file = text_file ("a,b\n-0,12345678901234567\n0,12345678901234568\n");
%! [data, ~, levels] = read_records (file);
%! delete (file);
%! assert (data, [1 1; 1 2]);
%! assert (levels, {{"0"}, {"12345678901234567", "12345678901234568"}});

## Only a header: no records.  One column.
%!test
%! file = text_file ("only\n");
%! [data, names, levels] = read_records (file);
%! assert (size (data), [0 1]);
%! assert (names, {"only"});
%! assert (levels, {cell(1, 0)});
%! delete (file);
%! file = text_file ("v\n2\n1\n2");
%! assert (read_records (file), [2; 1; 2]);
%! delete (file);

## Malformed files.
%!test
%! cases = {
%!   "a,b\n1,2\n3\n", "record 2 (line 3) has 1 fields; the header has 2"
%!   "a,b\n1,2,3\n", "record 1 (line 2) has 3 fields; the header has 2"
%!   "a,b\n1,\"2\n", "line 2: a quoted field is not closed"
%!   "a,b\n1,x\"y\"\n", "line 2: a quote inside an unquoted field"
%!   "a,b\n1,\"x\"y\n", "line 2: text after the closing quote"
%!   "a,,c\n1,2,3\n", "column 2 of the header has no name"
%!   "a,b,a\n1,2,3\n", "column 3 of the header repeats the name 'a'"
%!   "", "is empty; it needs a header row"
%!   "\n\n", "holds only blank lines"
%!   "a,b\n1,2\x00\n", "line 2 holds a NUL byte"
%! };
%! for c = 1:rows (cases)
%!   msg = read_error (cases{c, 1});
%!   assert (! isempty (strfind (msg, cases{c, 2})), sprintf ("case %d: '%s'", c, msg));
%! endfor
%! assert (read_error ("a\n1\n", "delimiter", "|"), "read_records: delimiter must be \",\", \"\\t\", \";\" or \"auto\", not \"|\"");
%! assert (read_error ("a\n1\n", "missing", "maybe"), "read_records: missing must be \"error\", \"drop\" or \"keep\", not \"maybe\"");
%! assert (read_error ("a\n1\n", "colour", 1), 'read_records: option "colour" does not exist; the options are: delimiter, missing, levels, names, network, extra, unknown');
%! assert (read_error ("a\n1\n", "missing"), "read_records: options come in name, value pairs; 1 arguments follow the fixed ones");

%!error <cannot open> read_records (fullfile (tempdir (), "no such file.csv"))

## Damaged copies of a file with quotes, CRLF, a blank line and a missing value (a range deleted,
## a delimiter, quote or line end put in, the end cut off, a byte-order mark or a Latin-1 byte
## added): each is read, with codes and levels that agree, or refused with read_records' own
## message.
%!test
%! rand ("state", 2);
%! base = "name,\"q, x\",n\r\nalpha,\"a \"\"b\"\"\",1\r\nbeta,c,NA\r\n\r\ngamma_long_name_here,\"multi\nline\",-3\r\n";
%! punct = ",\"\r\n\t;? \xE9";
%! file = [tempname() ".csv"];
%! for t = 1:300
%!   txt = base;
%!   for m = 1:(1 + floor (rand * 3))
%!     if (isempty (txt))
%!       break;
%!     endif
%!     p = 1 + floor (rand * numel (txt));
%!     switch (floor (rand * 4))
%!       case 0
%!         txt(p:min (numel (txt), p + floor (rand * 6))) = [];
%!       case 1
%!         txt = [txt(1:p-1), punct(1 + floor (rand * numel (punct))), txt(p:end)];
%!       case 2
%!         txt = txt(1:p);
%!       case 3
%!         txt = ["\xEF\xBB\xBF"(1:1 + floor (rand * 3)), txt];
%!     endswitch
%!   endfor
%!   fid = fopen (file, "w");
%!   fwrite (fid, txt);
%!   fclose (fid);
%!   for how = {"error", "drop"}
%!     try
%!       [d, n, l, k] = read_records (file, "missing", how{1});
%!       assert (columns (d), numel (n));
%!       assert (numel (l), numel (n));
%!       for j = 1:numel (n)
%!         assert (all (d(:, j) >= 1 & d(:, j) <= numel (l{j})));
%!         assert (rows (d) == 0 || numel (unique (d(:, j))) == numel (l{j}));
%!       endfor
%!       assert (nnz (k), rows (d));
%!     catch err
%!       assert (strncmp (err.message, "read_records: ", 14), sprintf ("%s\n--- file:\n%s", err.message, txt));
%!     end_try_catch
%!   endfor
%! endfor
%! delete (file);
