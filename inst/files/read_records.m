## -*- texinfo -*-
## @deftypefn  {} {[@var{data}, @var{names}, @var{levels}, @var{kept}] =} read_records (@var{file})
## @deftypefnx {} {[@dots{}] =} read_records (@var{file}, @var{option}, @var{value}, @dots{})
## Reads a table of categorical records from a CSV or TSV file with a header row.
##
## The first line names the columns; every further line is one record with one field per
## column.  @var{data} is a records x columns double matrix of codes: @code{data(k, j)} is the
## position of record k's value of column j in @code{levels@{j@}}, from 1 to the number of
## values the column takes.  @var{names} is a 1 x columns cell of the header's names.
## @code{levels@{j@}} is a 1 x r cell of column j's values as text, in this order:
## @itemize
## @item a column whose every value is a whole number of up to 15 digits (optionally signed,
## such as 0, 7, -2) is an integer column: its levels are the distinct numbers in increasing numeric order,
## written without sign or leading zeros beyond what the number needs (so "07" and "7" are the
## same level, and 10 comes after 9);
## @item any other column holds category names: its levels are the distinct names sorted by
## character code (as @code{sort} orders strings), so "High" comes before "low".
## @end itemize
## The codes therefore do not depend on the order of the records.  Blanks around a field are
## dropped.
##
## Missing values are an empty field, @code{NA} and @code{?}.  By default the first one is
## refused with an error naming its record, line and column.  With @code{"missing", "drop"}
## every record holding one is left out; @var{kept} (records x 1 logical, over the records of
## the file) tells which records remain, and the levels are those of the records kept.
##
## Options:
## @table @code
## @item "delimiter"
## the field separator: "," , "\t" (tab), ";" or "auto" (the default: a tab if the header line
## holds one, else a comma if it holds one, else a semicolon if it holds one, else a comma).
## @item "missing"
## "error" (the default) or "drop".
## @end table
##
## Fields may be enclosed in double quotes; a quoted field may hold the delimiter, line breaks
## and doubled quotes ("" for one quote).  A quote inside an unquoted field, or text after a
## closing quote, is refused.  Missing values are recognised after the quotes are taken off.
## Line ends may be LF or CRLF, and a UTF-8 byte-order mark at the start is skipped.  Blank
## lines are skipped.  Records are numbered from 1 after the header, blank lines not counted; line
## numbers count every line of the file.
##
## Errors: a file that cannot be opened or is empty; a header with an empty or repeated name; a
## record whose field count differs from the header's ("record 12 (line 13) has 4 fields; the
## header has 5"); a missing value (without @code{"missing", "drop"}); a quote out of place or not
## closed.
##
## The work is done on the whole text at once (vectorised), so a million records of 20
## columns take seconds.
##
## @example
## [data, names, levels] = read_records ("garden.csv");
## levels@{1@}          # e.g. @{"autumn", "spring", "summer", "winter"@}
## dag = learn_dag (data);
## @end example
## @seealso{learn_dag, fit_cpts, sample_bn}
## @end deftypefn
function [data, names, levels, kept] = read_records (file, varargin)
  if (nargin < 1)
    print_usage ();
  endif
  if (! ischar (file) || ! (isrow (file) || isempty (file)))
    error ("read_records: FILE must be a file name");
  endif
  [delim, dropMissing] = options (varargin);
  txt = dagk.file_bytes ("read_records", file);

  ## The text stays bytes (uint8) throughout: 8 of them make one uint64 key below.
  if (numel (txt) >= 3 && all (txt(1:3) == [239 187 191]))
    txt = txt(4:end);
  endif
  if (isempty (txt))
    error ("read_records: '%s' is empty; it needs a header row", file);
  endif
  nul = find (txt == 0, 1);
  if (! isempty (nul))
    error ("read_records: line %d holds a NUL byte: '%s' is not a text file", ...
           line_of (txt, nul), file);
  endif
  ## CR of a CRLF pair goes; newlines are never removed, so counting them still gives the line.
  cr = find (txt == 13);
  if (! isempty (cr))
    crlf = cr(cr < numel (txt));
    crlf = crlf(txt(crlf + 1) == 10);
    if (txt(end) == 13)
      crlf(end+1) = numel (txt);
    endif
    txt(crlf) = [];
  endif
  if (txt(end) != 10)
    txt(end+1) = 10;
  endif
  if (strcmp (delim, "auto"))
    header = txt(1:find (txt == 10, 1) - 1);
    delim = ",";
    for d = {"\t", ",", ";"}
      if (any (header == d{1}))
        delim = d{1};
        break;
      endif
    endfor
  endif

  [txt, sepPos] = separators (txt, double (delim));
  isEnd = txt(sepPos) == 10;
  fieldStart = [1, sepPos(1:end-1) + 1];
  fieldLen = sepPos - fieldStart;

  ## Records as runs of fields up to each line end; a blank line is one empty field.
  endField = find (isEnd);
  count = diff ([0, endField]);
  blank = count == 1 & fieldLen(endField) == 0;
  if (any (blank))
    keepField = true (size (sepPos));
    keepField(endField(blank)) = false;
    fieldStart = fieldStart(keepField);
    fieldLen = fieldLen(keepField);
    count = count(! blank);
  endif
  if (isempty (count))
    error ("read_records: '%s' holds only blank lines; it needs a header row", file);
  endif
  nc = count(1);
  recordStart = fieldStart(1 + [0, cumsum(count(1:end-1))]);
  ragged = find (count != nc, 1);
  if (! isempty (ragged))
    error ("read_records: record %d (line %d) has %d fields; the header has %d", ragged - 1, ...
           line_of (txt, recordStart(ragged)), count(ragged), nc);
  endif
  fieldStart = reshape (fieldStart, nc, []);
  fieldLen = reshape (fieldLen, nc, []);

  names = trim_blanks (arrayfun (@(j) char (txt(fieldStart(j, 1) + (0:fieldLen(j, 1) - 1))), 1:nc, ...
                             "uniformoutput", false));
  emptyName = find (cellfun ("isempty", names), 1);
  if (! isempty (emptyName))
    error ("read_records: column %d of the header has no name", emptyName);
  endif
  [u, first] = unique (names, "first");
  if (numel (u) != nc)
    twice = setdiff (1:nc, first)(1);
    error ("read_records: column %d of the header repeats the name '%s'", twice, names{twice});
  endif

  nRecords = columns (fieldStart) - 1;
  data = zeros (nRecords, nc);
  missing = false (nRecords, nc);
  levels = cell (1, nc);
  for j = 1:nc
    [data(:, j), levels{j}] = column_codes (txt, fieldStart(j, 2:end)', fieldLen(j, 2:end)');
    missing(:, j) = data(:, j) == 0;
  endfor

  kept = true (nRecords, 1);
  if (any (missing(:)))
    if (! dropMissing)
      k = find (any (missing, 2), 1);
      j = find (missing(k, :), 1);
      field = char (txt(fieldStart(j, k + 1) + (0:fieldLen(j, k + 1) - 1)));
      error ("read_records: record %d (line %d), column %d ('%s'): missing value '%s'", k, ...
             line_of (txt, recordStart(k + 1)), j, names{j}, field);
    endif
    kept = ! any (missing, 2);
    data = data(kept, :);
    ## Levels seen only in the dropped records go, so that every level occurs.
    for j = 1:nc
      used = false (1, numel (levels{j}));
      used(data(:, j)) = true;
      if (! all (used))
        code = cumsum (used);
        data(:, j) = code(data(:, j));
        levels{j} = levels{j}(used);
      endif
    endfor
  endif
endfunction

function [delim, dropMissing] = options (args)
  delim = "auto";
  dropMissing = false;
  if (mod (numel (args), 2))
    error ("read_records: options come in name, value pairs");
  endif
  for a = 1:2:numel (args)
    name = args{a};
    value = args{a + 1};
    if (! ischar (name))
      error ("read_records: option names must be strings");
    endif
    switch (lower (name))
      case "delimiter"
        if (! ischar (value) || ! any (strcmp (value, {",", "\t", ";", "auto"})))
          error ("read_records: \"delimiter\" must be \",\", \"\\t\", \";\" or \"auto\"");
        endif
        delim = value;
      case "missing"
        if (! ischar (value) || ! any (strcmpi (value, {"error", "drop"})))
          error ("read_records: \"missing\" must be \"error\" or \"drop\"");
        endif
        dropMissing = strcmpi (value, "drop");
      otherwise
        error ("read_records: unknown option '%s'", name);
    endswitch
  endfor
endfunction

## Positions of the characters that end a field (delimiters and line ends outside quotes), in a
## text whose quotes have been taken off.  Quote k of the text opens a field when k is odd and
## closes it when k is even; a closing quote directly followed by an opening one is a doubled
## quote and stays as one quote character.
function [txt, sepPos] = separators (txt, delim)
  sepPos = find (txt == delim | txt == 10);
  qPos = find (txt == 34);
  if (isempty (qPos))
    return;
  endif
  nq = numel (qPos);
  if (mod (nq, 2))
    error ("read_records: line %d: a quoted field is not closed", line_of (txt, qPos(end)));
  endif
  sepPos = sepPos(mod (lookup (qPos, sepPos), 2) == 0);
  opening = qPos(1:2:end);
  closing = qPos(2:2:end);
  ## An opening quote follows a separator, the start, or the closing quote just before it.
  before = txt(max (opening - 1, 1));
  escaped = [false, opening(2:end) - 1 == closing(1:end-1)];
  bad = find (! (before == delim | before == 10 | opening == 1 | escaped), 1);
  if (! isempty (bad))
    error ("read_records: line %d: a quote inside an unquoted field (quote the whole field and double its quotes)", ...
           line_of (txt, opening(bad)));
  endif
  after = txt(closing + 1);
  escaping = [escaped(2:end), false];
  bad = find (! (after == delim | after == 10 | escaping), 1);
  if (! isempty (bad))
    error ("read_records: line %d: text after the closing quote of a field", ...
           line_of (txt, closing(bad)));
  endif
  drop = sort ([opening, closing(! escaping)]);
  sepPos = sepPos - lookup (drop, sepPos);
  txt(drop) = [];
endfunction

## Codes of one column's fields (0 for a missing value) and its levels.  Distinct strings are found from their first 8 bytes as one uint64 key (the
## file holds no NUL, so zero filling past the end cannot make two strings alike), then the
## fields longer than that are told apart by their next 8 bytes, and so on.
function [code, lev] = column_codes (txt, start, len)
  nRecords = numel (start);
  code = zeros (nRecords, 1);
  lev = cell (1, 0);
  if (nRecords == 0)
    return;
  endif
  piece = 8;
  [~, first, group] = unique (key_of (txt, start, len, 0), "first");
  if (max (len) > piece)
    for from = piece:piece:max (len) - 1
      long = find (len > from);
      [~, ~, sub] = unique ([uint64(group(long)), key_of(txt, start(long), len(long), from)], ...
                            "rows");
      ## New numbers above all the old ones, so no earlier group is met again.
      group(long) = max (group) + sub;
    endfor
    [~, first, group] = unique (group, "first");
  endif
  raw = arrayfun (@(k) char (txt(start(k) + (0:len(k) - 1))), first', "uniformoutput", false);
  raw(len(first) == 0) = {""};
  values = trim_blanks (raw);
  isMissing = ismember (values, {"", "NA", "?"});
  present = values(! isMissing);
  repCode = zeros (1, numel (values));
  if (isempty (present))
    code = repCode(group)(:);
    return;
  endif
  ## Up to 15 digits a whole number is exact in a double, so two texts of different numbers
  ## never meet; longer digit strings (identifiers, say) are names.
  if (all (cellfun (@is_whole_number, present)))
    number = str2double (present);
    [u, ~, c] = unique (number);
    u = u + 0;                    # -0 is written as 0
    lev = arrayfun (@(x) sprintf ("%d", x), u(:)', "uniformoutput", false);
  else
    [lev, ~, c] = unique (present);
    lev = lev(:)';
  endif
  repCode(! isMissing) = c;
  code = repCode(group)(:);
endfunction

## Bytes from + 1 to from + 8 of each field, zero past its end, as one number.
function key = key_of (txt, start, len, from)
  bytes = zeros (8, numel (start), "uint8");
  last = numel (txt);
  for k = 1:min (8, max (len) - from)
    b = txt(min (start + from + k - 1, last));
    b(len < from + k) = 0;
    bytes(k, :) = b;
  endfor
  key = typecast (bytes(:), "uint64");
endfunction

## The text of a file need not be UTF-8 (nor valid), so neither of these uses a regular
## expression, which Octave refuses on such text.
function c = trim_blanks (c)
  for k = 1:numel (c)
    s = c{k};
    keep = find (! isspace (s));
    if (isempty (keep))
      c{k} = "";
    else
      c{k} = s(keep(1):keep(end));
    endif
  endfor
endfunction

function yes = is_whole_number (s)
  digits = s;
  if (! isempty (s) && (s(1) == "+" || s(1) == "-"))
    digits = s(2:end);
  endif
  yes = ! isempty (digits) && numel (digits) <= 15 && all (digits >= "0" & digits <= "9");
endfunction

function n = line_of (txt, pos)
  n = 1 + nnz (txt(1:pos - 1) == 10);
endfunction

%!demo
%! ## Three records with category names, one of them quoted, and an integer column.
%! file = [tempname() ".csv"];
%! fid = fopen (file, "w");
%! fputs (fid, "weather,\"grass, state\",count\nrain,wet,3\nsun,dry,12\n\"rain\",dry,3\n");
%! fclose (fid);
%! [data, names, levels] = read_records (file)
%! delete (file);
