## -*- texinfo -*-
## @deftypefn  {} {} write_records (@var{file}, @var{data}, @var{names})
## @deftypefnx {} {} write_records (@var{file}, @var{data}, @var{names}, @var{levels})
## @deftypefnx {} {} write_records (@dots{}, "delimiter", @var{d})
## Writes records of codes as a CSV (or TSV) file with a header row, as @code{read_records}
## reads it.
##
## @var{data} is a records x columns matrix of whole numbers; @var{names} a 1 x columns cell
## of column names.  With @var{levels} (a 1 x columns cell of cells of text, such as
## @code{read_records} returns or the @code{states} of a network), code c of column j is written
## as @code{levels@{j@}@{c@}}; without it, the codes are written as numbers.  A name or value
## that holds a delimiter (any of the three), a quote, a line break or blanks at either end is
## written in double quotes with its quotes doubled.
## @var{d} is "," (the default), "\t" or ";".  Lines end with LF.  NaN in @var{data} (a
## missing value, as @code{read_records} gives it with @qcode{"missing"}, @qcode{"keep"}) is
## written as an empty field, which @code{read_records} reads back as missing.
##
## The file is written only after every check has passed, into a scratch file beside @var{file}
## that replaces it only when all of it reached the disk: a failed write is an error and leaves
## an existing @var{file} as it was.  @code{read_records} gives back the same names, and for
## each record the same level texts.  Errors: a code that is not a whole number from 1 to the
## number of levels of its column, a level that would read back otherwise (empty, NA or ?, the
## same text twice, or in a column of whole numbers a number written as "07" or "+4"), names
## that are empty or repeated, sizes that do not agree, a failed write.
##
## @example
## net = read_bif ("asia.bif");
## write_records ("asia.csv", sample_bn (net, 1000, 1), net.names, net.states);
## @end example
## @seealso{read_records, sample_bn}
## @end deftypefn
function write_records (file, data, names, levels, varargin)
  if (nargin < 3)
    print_usage ();
  endif
  first = 5;
  if (nargin < 4 || (ischar (levels) && strcmpi (levels, "delimiter")))
    if (nargin >= 4)
      varargin = [{levels}, varargin];
      first = 4;
    endif
    levels = [];
  endif
  opts = dagk.parse_options ("write_records", struct ("delimiter", ","), varargin, first);
  delim = dagk.check_option ("write_records", "delimiter", opts.delimiter,
                             struct ("choices", {{",", "\t", ";"}}));
  if (! ischar (file) || ! isrow (file))
    dagk.fail ("write_records", "file", "FILE must be a file name");
  endif
  if (! isnumeric (data) || ! isreal (data) || ndims (data) != 2)
    dagk.fail ("write_records", "data", "DATA must be a real matrix, records x columns");
  endif
  nc = columns (data);
  if (nc == 0)
    dagk.fail ("write_records", "data", "DATA must have at least one column");
  endif
  if (! iscell (names) || numel (names) != nc)
    dagk.fail ("write_records", "names", "NAMES must be a cell of %d names, one per column of DATA", nc);
  endif
  names = dagk.node_names ("write_records", names, nc);
  if (! isempty (levels) && (! iscell (levels) || numel (levels) != nc
                             || ! all (cellfun ("iscellstr", levels))))
    dagk.fail ("write_records", "levels", "LEVELS must be a cell of %d cells of text, one per column", nc);
  endif
  data = double (data);
  gap = isnan (data);
  bad = find (! gap & data != fix (data), 1);
  if (! isempty (bad))
    dagk.fail ("write_records", "data", "DATA must hold whole numbers (or NaN for a gap), not %s",
               dagk.value_text (data(bad)));
  endif
  ## Each column becomes a block of its values padded with zero bytes to one width, one record
  ## per column of the block; the blocks stacked and read record by record, less the padding,
  ## are the text.  No field holds a zero byte (refused below), so none is lost.
  blocks = cell (nc, 1);
  for j = 1:nc
    known = ! gap(:, j);
    code = zeros (rows (data), 1);
    if (isempty (levels))
      [values, ~, code(known)] = unique (data(known, j));
      text = arrayfun (@(x) sprintf ("%d", x), values', "uniformoutput", false);
    else
      check_levels (levels{j}, j);
      text = quoted (levels{j}, delim);
      code(known) = data(known, j);
      bad = find (known & (code < 1 | code > numel (text)), 1);
      if (! isempty (bad))
        dagk.fail ("write_records", "code", "code %d in record %d of column %d is not within 1..%d",
                   code(bad), bad, j, numel (text));
      endif
    endif
    ## A gap is an empty field, which read_records reads as a missing value.
    text{end+1} = "";
    code(! known) = numel (text);
    ends = ifelse_end (j == nc, delim);
    blocks{j} = padded_block (text, ends, j)(:, code);
  endfor
  header = cellfun (@(t) [t delim], quoted (names(:)', delim), "uniformoutput", false);
  header = [header{:}];
  header(end) = "\n";
  body = vertcat (blocks{:})(:)';
  body(body == 0) = [];
  files.write_file ("write_records", file, [uint8(header), body]);
endfunction

## Levels that read_records would give back otherwise are refused: a missing value (empty, NA or
## ?), the same text twice, and in a column of whole numbers a number not written as
## read_records writes it ("07", "+4": it reads them as 7 and 4).
function check_levels (lev, j)
  bad = find (ismember (lev, {"", "NA", "?"}), 1);
  if (! isempty (bad))
    dagk.fail ("write_records", "missing_level",
               "level %d of column %d ('%s') would read back as a missing value", bad, j, lev{bad});
  endif
  [u, first, group] = unique (lev, "first");
  if (numel (u) != numel (lev))
    k = find (accumarray (group(:), 1)(group) > 1 & (1:numel (lev))' != first(group(:)), 1);
    dagk.fail ("write_records", "repeated_level", "level %d of column %d repeats '%s'", k, j, lev{k});
  endif
  whole = cellfun (@is_whole_number, lev);
  if (! isempty (lev) && all (whole))
    number = str2double (lev) + 0;
    canon = arrayfun (@(x) sprintf ("%d", x), number, "uniformoutput", false);
    bad = find (! strcmp (canon, lev), 1);
    if (! isempty (bad))
      dagk.fail ("write_records", "number_level",
                 "level %d of column %d ('%s') would read back as '%s' (a column of whole numbers)",
                 bad, j, lev{bad}, canon{bad});
    endif
  endif
endfunction

function e = ifelse_end (last, delim)
  if (last)
    e = "\n";
  else
    e = delim;
  endif
endfunction

## (width + 1) x levels uint8: each level's bytes, zeros up to the widest, then the separator.
function block = padded_block (text, separator, j)
  if (isempty (text))
    block = zeros (1, 0, "uint8");
    return;
  endif
  len = cellfun ("length", text);
  if (any (cellfun (@(t) any (t == 0), text)))
    dagk.fail ("write_records", "nul", "a level of column %d holds a NUL character", j);
  endif
  width = max (len);
  block = zeros (numel (text), width + 1, "uint8");
  chars = uint8 (char (text));
  chars(bsxfun (@gt, 1:width, len(:))) = 0;
  block(:, 1:width) = chars;
  block(:, end) = uint8 (separator);
  block = block';
endfunction

## The blanks read_records trims from an unquoted field (not isspace, which reads bytes above
## 127 as UTF-8).
function yes = is_blank (c)
  yes = c == " " || (c >= 9 && c <= 13);
endfunction

## Any of the delimiters is quoted whichever is in use, so that read_records' "auto" finds the
## one in use outside quotes.
function text = quoted (text, delim)
  for k = 1:numel (text)
    t = text{k};
    if (isempty (t) || any (t == delim | t == "," | t == ";" | t == "\t" | t == '"' | t == "\n" | t == "\r")
        || is_blank (t(1)) || is_blank (t(end)))
      text{k} = ['"', strrep(t, '"', '""'), '"'];
    endif
  endfor
endfunction

## As read_records tells a whole number: an optional sign, then 1 to 15 digits.
function yes = is_whole_number (t)
  digits = t;
  if (! isempty (t) && (t(1) == "+" || t(1) == "-"))
    digits = t(2:end);
  endif
  yes = ! isempty (digits) && numel (digits) <= 15 && all (digits >= "0" & digits <= "9");
endfunction

## A gap (NaN, as read_records "missing", "keep" gives it) is written as an empty field and
## read back as the same gap, with levels or without; a fraction is refused, named.
%!test
%! file = [tempname() ".csv"];
%! unwind_protect
%!   write_records (file, [1 NaN; 2 1; NaN 2], {"a", "b"}, {{"x", "y"}, {"u", "v"}});
%!   [data, names, levels] = read_records (file, "missing", "keep");
%!   assert (data, [1 NaN; 2 1; NaN 2]);
%!   assert (levels, {{"x", "y"}, {"u", "v"}});
%!   write_records (file, [3 NaN; 5 7], {"a", "b"});
%!   assert (fileread (file), "a,b\n3,\n5,7\n");
%! unwind_protect_cleanup
%!   if (exist (file, "file"))
%!     delete (file);
%!   endif
%! end_unwind_protect
%!error <write_records: DATA must hold whole numbers \(or NaN for a gap\), not 1.5> write_records ("x.csv", [1 1.5], {"a", "b"})
%!test
%! file = [tempname() ".csv"];
%! write_records (file, [1 2; 2 1], {"a", "b c"}, {{" x", "y"}, {"p,q", "r"}});
%! assert (fileread (file), "a,b c\n\" x\",r\ny,\"p,q\"\n");
%! [data, names, levels] = read_records (file);
%! assert (names, {"a", "b c"});
%! assert (levels, {{" x", "y"}, {"p,q", "r"}});
%! assert (data, [1 2; 2 1]);
%! write_records (file, [3 -1], {"u", "v"}, "delimiter", "\t");
%! assert (fileread (file), "u\tv\n3\t-1\n");
%! delete (file);
%!error <write_records: level 2 of column 1 \('NA'\) would read back as a missing value> write_records ("x.csv", [1; 2], {"a"}, {{"x", "NA"}})
%!error <write_records: code 3 in record 1 of column 1 is not within 1..2> write_records ("x.csv", 3, {"a"}, {{"x", "y"}})
%!error <write_records: '/dev/full' is not a regular file> write_records ("/dev/full", 1, {"a"})
%!error <write_records: option "colour" does not exist> write_records ("x.csv", 1, {"a"}, {{"x"}}, "colour", 1)

%!demo
%! ## Records of a small network written as CSV and read back.
%! net.names = {"rain", "grass"};
%! net.states = {{"yes", "no"}, {"wet", "dry"}};
%! net.dag = logical ([0 1; 0 0]);
%! net.cpt = {[0.2; 0.8], [0.9 0.2; 0.1 0.8]};
%! file = [tempname() ".csv"];
%! write_records (file, sample_bn (net, 5, 1), net.names, net.states);
%! type (file);
%! [data, names, levels] = read_records (file)
%! delete (file);
