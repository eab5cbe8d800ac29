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
## The codes therefore do not depend on the order of the records.  Blanks around an unquoted
## field are dropped; a quoted field is kept exactly as written, blanks and line breaks included
## (so " x " and "x" are two levels).
##
## Missing values are an empty field, @code{NA} and @code{?} (also when quoted).  By default the
## first one is refused with an error naming its record, line and column, and the option that
## reads such files.  With @code{"missing", "drop"} every record holding one is left out;
## @var{kept} (records x 1 logical, over the records of the file) tells which records remain,
## and the levels are those of the records kept.  With @code{"missing", "keep"} every record
## stays and a missing value is NaN in @var{data} (for fitting that handles them).
##
## Options:
## @table @code
## @item "delimiter"
## the field separator: "," , "\t" (tab), ";" or "auto" (the default: a tab if the header line
## holds one outside quotes, else a comma if it holds one, else a semicolon if it holds one,
## else a comma).
## @item "missing"
## "error" (the default), "drop" or "keep".
## @item "levels"
## codes every column by the levels given instead of its own values: a 1 x columns cell of
## cells of level names, as a first @code{read_records} returned them (or a network's
## @code{states}).  A second file of the same kind is then coded as the first was, whatever
## values it happens to hold or lack: code k means @code{levels@{j@}@{k@}} in both.  Without
## @qcode{"names"} the file's columns are taken in order, and there must be as many.
## @item "names"
## with @qcode{"levels"}: the column names those levels belong to (a first call's @var{names}).
## The file's columns are matched to them by their header names, in any order; @var{data}'s
## columns follow @qcode{"names"}.  A name missing from the file is refused.
## @item "network"
## a network (as @code{read_bif} or @code{fit_cpts} give it): its @code{names} and
## @code{states} serve as @qcode{"names"} and @qcode{"levels"}, so that the records' codes are
## the network's state numbers, ready for @code{log_likelihood}, @code{predict_bn} and
## @code{query_bn}.
## @item "extra"
## with names: a file column that is not among them is refused ("error", the default) or left
## out ("drop").
## @item "unknown"
## with levels: a value that is not among its column's levels is refused ("error", the default,
## naming the value, its record and line, the column and its levels) or read as a missing value
## ("missing"; @qcode{"missing"} must then be "drop" or "keep").
## @end table
##
## Fields may be enclosed in double quotes; a quoted field may hold the delimiter, line breaks
## and doubled quotes ("" for one quote).  A quote inside an unquoted field, or text after a
## closing quote, is refused.  Line ends may be LF, CRLF or CR alone (a file without any LF);
## a UTF-8 byte-order mark at the start is skipped.  Blank lines are skipped.  Records are
## numbered from 1 after the header, blank lines not counted; line numbers count every line of
## the file.  @code{write_records} writes files that read back as the same names and levels.
##
## A column of numbers that reads as more than 50 levels (a measurement, most likely: every
## distinct value becomes a category) draws the warning
## @code{dagkernels:read_records:many_levels}, naming the columns; @code{discretize_columns}
## bins such columns.
##
## Errors: a name that is not a regular file (a folder, a pipe, a device: refused before it is
## opened, so that a pipe cannot block the session), a file larger than the memory its read
## needs (about 40 bytes per byte of file; refused with the figures before it is read), an
## empty file; a header with an empty or repeated name; a record whose field count differs from
## the header's ("record 12 (line 13) has 4 fields; the header has 5"); a missing value (without
## @code{"missing", "drop"} or @code{"keep"}); a quote out of place or not closed.  Each error
## carries an identifier @code{dagkernels:read_records:<reason>}.
##
## The work is done on the whole text at once (vectorised, all columns together), in time that
## grows with the file's bytes: a million records of 20 columns take seconds, and so do a field
## of megabytes or a million columns.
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
    dagk.fail ("read_records", "file", "FILE must be a file name");
  endif
  opts = dagk.parse_options ("read_records", struct ("delimiter", "auto", "missing", "error",
                                                     "levels", [], "names", [], "network", [],
                                                     "extra", "error", "unknown", "error"),
                             varargin, 2);
  delim = dagk.check_option ("read_records", "delimiter", opts.delimiter,
                             struct ("choices", {{",", "\t", ";", "auto"}}));
  missingRule = dagk.check_option ("read_records", "missing", opts.missing,
                                   struct ("choices", {{"error", "drop", "keep"}}));
  coding = given_coding (opts, missingRule);
  ## Memory the read needs per byte of file, at most (the text, its field table and the keys).
  kBytesPerByte = 40;
  txt = files.file_bytes ("read_records", file, kBytesPerByte);

  ## The text stays bytes (uint8) throughout: 8 of them make one uint64 key below.
  if (numel (txt) >= 3 && all (txt(1:3) == [239 187 191]))
    txt = txt(4:end);
  endif
  if (isempty (txt))
    dagk.fail ("read_records", "empty", "'%s' is empty; it needs a header row", file);
  endif
  nul = find (txt == 0, 1);
  if (! isempty (nul))
    dagk.fail ("read_records", "not_text", "line %d holds a NUL byte: '%s' is not a text file",
               line_of (txt, nul), file);
  endif
  txt = line_ends (txt);
  if (txt(end) != 10)
    txt(end+1) = 10;
  endif
  if (strcmp (delim, "auto"))
    delim = detect_delimiter (txt);
  endif

  [txt, sepPos, quoted] = separators (txt, double (delim));
  isEnd = txt(sepPos) == 10;
  fieldStart = [1, sepPos(1:end-1) + 1];
  fieldLen = sepPos - fieldStart;
  clear sepPos;

  ## Records as runs of fields up to each line end; a blank line is one empty unquoted field.
  endField = find (isEnd);
  clear isEnd;
  count = diff ([0, endField]);
  blank = count == 1 & fieldLen(endField) == 0 & ! quoted(endField);
  if (any (blank))
    keepField = true (size (fieldStart));
    keepField(endField(blank)) = false;
    fieldStart = fieldStart(keepField);
    fieldLen = fieldLen(keepField);
    quoted = quoted(keepField);
    count = count(! blank);
  endif
  if (isempty (count))
    dagk.fail ("read_records", "empty", "'%s' holds only blank lines; it needs a header row", file);
  endif
  nc = count(1);
  recordStart = fieldStart(1 + [0, cumsum(count(1:end-1))]);
  ragged = find (count != nc, 1);
  if (! isempty (ragged))
    dagk.fail ("read_records", "field_count", "record %d (line %d) has %d fields; the header has %d",
               ragged - 1, line_of (txt, recordStart(ragged)), count(ragged), nc);
  endif
  start = reshape (fieldStart, nc, []);
  len = reshape (fieldLen, nc, []);
  quoted = reshape (quoted, nc, []);

  ## Blanks around an unquoted field go; a quoted field is kept exactly as written.
  [s1, l1] = trim_fields (txt, start(:, 1), len(:, 1), quoted(:, 1));
  names = files.text_pieces (txt, s1, l1)';
  emptyName = find (cellfun ("isempty", names), 1);
  if (! isempty (emptyName))
    dagk.fail ("read_records", "empty_name", "column %d of the header has no name", emptyName);
  endif
  [u, first] = unique (names, "first");
  if (numel (u) != nc)
    twice = setdiff (1:nc, first)(1);
    dagk.fail ("read_records", "repeated_name", "column %d of the header repeats the name '%s'",
               twice, names{twice});
  endif

  nRecords = columns (start) - 1;
  [data, levels] = codes (txt, start(:, 2:end), len(:, 2:end), quoted(:, 2:end), nc);
  data = reshape (data, nc, nRecords)';
  if (! isempty (coding))
    ## Codes by the levels given: the file's columns matched to them, its values looked up.
    lineOf = @(k) line_of (txt, recordStart(k + 1));
    [data, names, levels, fieldColumn] = recode (data, names, levels, coding, lineOf);
  else
    fieldColumn = 1:nc;
  endif
  missing = data == 0;

  kept = true (nRecords, 1);
  if (any (missing(:)))
    switch (missingRule)
      case "error"
        k = find (any (missing, 2), 1);
        j = find (missing(k, :), 1);
        f = fieldColumn(j);
        field = char (txt(fieldStart((k) * nc + f) + (0:fieldLen(k * nc + f) - 1)));
        dagk.fail ("read_records", "missing_value",
                   "record %d (line %d), column %d ('%s'): missing value '%s' (the option \"missing\" takes \"drop\" to leave such records out, \"keep\" to read them as NaN)",
                   k, line_of (txt, recordStart(k + 1)), j, names{j}, field);
      case "keep"
        data(missing) = NaN;
      case "drop"
        kept = ! any (missing, 2);
        data = data(kept, :);
        ## Levels seen only in the dropped records go, so that every level occurs (levels given
        ## stay as they were given).
        for j = 1:nc * isempty (coding)
          used = false (1, numel (levels{j}));
          used(data(:, j)) = true;
          if (! all (used))
            code = cumsum (used);
            data(:, j) = code(data(:, j));
            levels{j} = levels{j}(used);
          endif
        endfor
    endswitch
  endif
  warn_measurements (names, levels);
endfunction

## A column of numbers with very many distinct values is most likely a measurement, which as
## categories gives each value a level of its own: say so, and how to bin it.
function warn_measurements (names, levels)
  kMostNumberLevels = 50;
  many = find (cellfun ("numel", levels) > kMostNumberLevels);
  many = many(arrayfun (@(j) ! any (isnan (str2double (levels{j}))), many));
  if (! isempty (many))
    shown = strjoin (arrayfun (@(j) sprintf ("'%s' (%d)", names{j}, numel (levels{j})), many,
                               "UniformOutput", false), ", ");
    warning ("dagkernels:read_records:many_levels",
             ["read_records: %d column(s) of numbers read as more than %d levels each: %s; ", ...
              "each distinct number is a category of its own. For measurements, read the file ", ...
              "with csvread or dlmread and bin the columns with discretize_columns (x, ", ...
              "\"bins\", k)"], numel (many), kMostNumberLevels, shown);
  endif
endfunction

## The coding asked for: [] to code each column by its own values, or a struct of the levels
## to code by (levels, a 1 x c cell of cells of text), the column names to match (names, [] to
## take the file's columns in order), what to do with other columns (extra: "error" or "drop")
## and with a value not among its column's levels (unknown: "error" or "missing").
function coding = given_coding (opts, missingRule)
  coding = [];
  caller = "read_records";
  hasLevels = ! isempty (opts.levels);
  hasNet = ! isempty (opts.network);
  if (! hasLevels && ! hasNet)
    for o = {"names", "extra", "unknown"}
      if (! isequal (opts.(o{1}), struct ("names", [], "extra", "error", "unknown", "error").(o{1})))
        dagk.fail (caller, "not_for_method",
                   "option \"%s\" applies only with \"levels\" or \"network\"", o{1});
      endif
    endfor
    return;
  endif
  if (hasLevels && hasNet)
    dagk.fail (caller, "conflict", "give \"levels\" or \"network\", not both");
  endif
  if (hasNet)
    if (! isempty (opts.names))
      dagk.fail (caller, "conflict", "\"names\" come from the network; give one or the other");
    endif
    net = opts.network;
    if (! (isstruct (net) && isscalar (net) && isfield (net, "names") && isfield (net, "states")))
      dagk.fail (caller, "net", "\"network\" must be a network struct with names and states");
    endif
    names = dagk.node_names (caller, net.names, numel (net.names), "NET.names");
    levels = net.states;
  else
    levels = opts.levels;
    names = [];
    if (! isempty (opts.names))
      names = dagk.node_names (caller, opts.names, numel (opts.names), "\"names\"");
    endif
  endif
  if (! (iscell (levels) && isvector (levels)) || (! isempty (names) && numel (levels) != numel (names)))
    dagk.fail (caller, "levels",
               "\"levels\" must be a 1 x columns cell with one cell of level names per column%s",
               merge (isempty (names), "", sprintf (" (%d, one per name)", numel (names))));
  endif
  for j = 1:numel (levels)
    L = levels{j};
    if (! (iscellstr (L) && ! isempty (L) && all (cellfun (@(x) isrow (x) && ! isempty (x), L))))
      dagk.fail (caller, "levels", "the levels of column %d must be a non-empty cell of non-empty texts", j);
    endif
    if (numel (unique (L)) != numel (L))
      dagk.fail (caller, "levels", "the levels of column %d name a value twice", j);
    endif
  endfor
  extra = dagk.check_option (caller, "extra", opts.extra, struct ("choices", {{"error", "drop"}}));
  if (isempty (names) && strcmpi (extra, "drop"))
    dagk.fail (caller, "not_for_method",
               "\"extra\" needs the column names (\"names\" or \"network\") to tell extra columns");
  endif
  unknown = dagk.check_option (caller, "unknown", opts.unknown,
                               struct ("choices", {{"error", "missing"}}));
  if (strcmpi (unknown, "missing") && strcmp (missingRule, "error"))
    dagk.fail (caller, "conflict",
               "with \"unknown\", \"missing\", the option \"missing\" must be \"drop\" or \"keep\"");
  endif
  coding = struct ("levels", {levels(:)'}, "names", {names}, "extra", lower (extra),
                   "unknown", lower (unknown));
endfunction

## The file's codes (0 for missing) turned into codes of the given levels, its columns in the
## given order; fieldColumn(j) is the file column of result column j.
function [data, names, levels, fieldColumn] = recode (data, fileNames, fileLevels, coding, lineOf)
  caller = "read_records";
  nc = numel (fileNames);
  c = numel (coding.levels);
  if (isempty (coding.names))
    if (nc != c)
      dagk.fail (caller, "size", "the file has %d columns; the levels given are for %d", nc, c);
    endif
    fieldColumn = 1:nc;
    names = fileNames;
  else
    names = coding.names;
    [found, fieldColumn] = ismember (names, fileNames);
    if (! all (found))
      dagk.fail (caller, "missing_column", "the file has no column '%s'; its columns are: %s",
                 names{find (! found, 1)}, strjoin (fileNames, ", "));
    endif
    extra = setdiff (1:nc, fieldColumn);
    if (! isempty (extra) && strcmp (coding.extra, "error"))
      dagk.fail (caller, "extra_column",
                 "the file's column '%s' is not among the names given (\"extra\", \"drop\" leaves such columns out)",
                 fileNames{extra(1)});
    endif
  endif
  levels = coding.levels;
  data = data(:, fieldColumn);
  for j = 1:c
    file = fileLevels{fieldColumn(j)};
    [known, at] = ismember (file, levels{j});
    if (! all (known))
      bad = find (! known, 1);
      if (strcmp (coding.unknown, "error"))
        k = find (data(:, j) == bad, 1);
        dagk.fail (caller, "unknown_value",
                   "record %d (line %d), column '%s': the value '%s' is not among its levels (%s); \"unknown\", \"missing\" reads such values as missing",
                   k, lineOf (k), names{j}, file{bad}, strjoin (levels{j}, ", "));
      endif
    endif
    map = [0, at];
    data(:, j) = map(data(:, j) + 1);
  endfor
endfunction


## CRLF line ends become LF and, in a file without any LF, CR line ends too; a CR inside a quoted
## field is part of its text.  Newlines are never removed, so counting them still gives the line.
function txt = line_ends (txt)
  cr = find (txt == 13);
  if (isempty (cr))
    return;
  endif
  qPos = find (txt == 34);
  if (! isempty (qPos))
    cr = cr(mod (lookup (qPos, cr), 2) == 0);
  endif
  if (! any (txt == 10))
    txt(cr) = 10;
    return;
  endif
  crlf = cr(cr < numel (txt));
  crlf = crlf(txt(crlf + 1) == 10);
  if (! isempty (cr) && cr(end) == numel (txt))
    crlf(end+1) = numel (txt);
  endif
  txt(crlf) = [];
endfunction

## A tab if the header line holds one outside quotes, else a comma, else a semicolon, else a
## comma.
function delim = detect_delimiter (txt)
  qPos = find (txt == 34);
  lf = find (txt == 10);
  if (! isempty (qPos))
    lf = lf(mod (lookup (qPos, lf), 2) == 0);
  endif
  if (isempty (lf))
    lf = numel (txt);          # a quote not closed: refused when the fields are split
  endif
  header = txt(1:lf(1) - 1);
  outside = true (size (header));
  q = qPos(qPos < lf(1));
  if (! isempty (q))
    outside = mod (lookup (q, 1:numel (header)), 2) == 0;
  endif
  delim = ",";
  for d = {"\t", ",", ";"}
    if (any (header == d{1} & outside))
      delim = d{1};
      break;
    endif
  endfor
endfunction

## Positions of the characters that end a field (delimiters and line ends outside quotes), in a
## text whose quotes have been taken off, and which fields were quoted.  Quote k of the text
## opens a field when k is odd and closes it when k is even; a closing quote directly followed by
## an opening one is a doubled quote and stays as one quote character.
function [txt, sepPos, quoted] = separators (txt, delim)
  sepPos = find (txt == delim | txt == 10);
  quoted = false (size (sepPos));
  qPos = find (txt == 34);
  if (isempty (qPos))
    return;
  endif
  nq = numel (qPos);
  if (mod (nq, 2))
    dagk.fail ("read_records", "quote", "line %d: a quoted field is not closed",
               line_of (txt, qPos(end)));
  endif
  sepPos = sepPos(mod (lookup (qPos, sepPos), 2) == 0);
  quoted = false (size (sepPos));
  opening = qPos(1:2:end);
  closing = qPos(2:2:end);
  ## An opening quote follows a separator, the start, or the closing quote just before it.
  before = txt(max (opening - 1, 1));
  escaped = [false, opening(2:end) - 1 == closing(1:end-1)];
  bad = find (! (before == delim | before == 10 | opening == 1 | escaped), 1);
  if (! isempty (bad))
    dagk.fail ("read_records", "quote",
               "line %d: a quote inside an unquoted field (quote the whole field and double its quotes)",
               line_of (txt, opening(bad)));
  endif
  after = txt(closing + 1);
  escaping = [escaped(2:end), false];
  bad = find (! (after == delim | after == 10 | escaping), 1);
  if (! isempty (bad))
    dagk.fail ("read_records", "quote", "line %d: text after the closing quote of a field",
               line_of (txt, closing(bad)));
  endif
  quoted(lookup (sepPos, opening(! escaped)) + 1) = true;
  drop = sort ([opening, closing(! escaping)]);
  sepPos = sepPos - lookup (drop, sepPos);
  txt(drop) = [];
endfunction

## Start and length of each field without the blanks at its ends, for the unquoted ones.  Most
## fields have none, or one or two; the few with long runs are trimmed one by one.
function [start, len] = trim_fields (txt, start, len, quoted)
  kMostSteps = 8;
  for side = 1:2
    for step = 1:kMostSteps + 1
      edge = find (len > 0 & ! quoted);
      if (side == 1)
        at = start(edge);
      else
        at = start(edge) + len(edge) - 1;
      endif
      b = txt(at);
      edge = edge(b == 32 | (b >= 9 & b <= 13));
      if (isempty (edge))
        break;
      endif
      if (step <= kMostSteps)
        start(edge) += (side == 1);
        len(edge) -= 1;
      else
        for k = edge(:)'
          s = txt(start(k):start(k) + len(k) - 1);
          keep = find (! (s == 32 | (s >= 9 & s <= 13)));
          if (isempty (keep))
            len(k) = 0;
          else
            start(k) += keep(1) - 1;
            len(k) = keep(end) - keep(1) + 1;
          endif
        endfor
      endif
    endfor
  endfor
endfunction

## Codes (0 for a missing value) of the fields of every column, and each column's levels: the
## distinct (column, text) pairs by group_fields, then the levels of all columns at once.  Work
## and memory grow with the file's bytes, whatever the number of columns or the length of the
## longest field.
function [code, levels] = codes (txt, start, len, quoted, nc)
  nFields = numel (start);
  levels = repmat ({cell(1, 0)}, 1, nc);
  code = zeros (nFields, 1);
  if (nFields == 0)
    return;
  endif
  start = start(:);
  len = len(:);
  col = repmat ((1:nc)', nFields / nc, 1);
  ## Up to this many columns, grouping one column at a time is faster (smaller sorts); beyond,
  ## the per-column cost would grow with the columns, so all fields are grouped together.
  kFewColumns = 256;
  ## A quoted and an unquoted field of the same bytes differ (only the unquoted one loses its
  ## blanks): they start in different groups, and fields are trimmed once per distinct text.
  quoted = quoted(:);
  if (nc <= kFewColumns)
    group = zeros (nFields, 1);
    offset = 0;
    for j = 1:nc
      at = j:nc:nFields;               # record by record, so column j is every nc-th field
      g = group_fields (txt, start(at), len(at), 1 + quoted(at));
      group(at) = offset + g;
      offset += max (g);
    endfor
  else
    group = group_fields (txt, start, len, col + nc * quoted);
  endif
  first = zeros (max (group), 1);
  first(group(end:-1:1)) = nFields:-1:1;
  [vs, vl] = trim_fields (txt, start(first), len(first), quoted(first));
  values = files.text_pieces (txt, vs, vl);
  vcol = col(first);
  isMissing = ismember (values, {"", "NA", "?"});
  whole = whole_numbers (values);
  ## A column is of integers when every value present is a whole number of up to 15 digits (exact
  ## in a double, so two texts of different numbers never meet); longer digit strings
  ## (identifiers, say) are names.
  intCol = accumarray (vcol(! isMissing), ! whole(! isMissing), [nc 1]) == 0;
  present = find (! isMissing);
  isInt = intCol(vcol(present));
  key = zeros (numel (present), 1);
  key(isInt) = str2double (values(present(isInt))) + 0;     # -0 is 0
  [~, ~, key(! isInt)] = unique (values(present(! isInt)));
  [u, firstLevel, levelOf] = unique ([vcol(present), key], "rows", "first");
  if (isempty (u))
    return;
  endif
  levelCol = u(:, 1);
  levelText = values(present(firstLevel));
  intLevel = intCol(levelCol);
  if (any (intLevel))
    written = sprintf ("%d\n", u(intLevel, 2));
    ends = find (written == 10);
    levelText(intLevel) = mat2cell (written(written != 10), 1, diff ([0, ends]) - 1);
  endif
  perCol = accumarray (levelCol, 1, [nc 1]);
  offset = cumsum ([0; perCol(1:end-1)]);
  valueCode = zeros (numel (values), 1);
  valueCode(present) = levelOf(:) - offset(levelCol(levelOf));
  code = valueCode(group);
  levels = mat2cell (levelText(:)', 1, perCol');
endfunction

## Numbers 1..D of the distinct texts of fields within the groups of seed (whole numbers): the
## first 8 bytes as one uint64 key (the file holds no NUL, so zero filling past the end cannot
## make two texts alike), then the fields longer than that told apart by their next 8 bytes,
## and so on while many remain; the few long ones left are compared as whole texts.  Each pass
## sorts only the fields still long, so the work grows with the bytes.
function group = group_fields (txt, start, len, seed)
  kPiece = 8;
  ## Below this many fields still to tell apart, whole-text comparison costs less than more passes.
  kFewLong = 2000;
  group = seed(:);
  long = (1:numel (start))';
  from = 0;
  while (! isempty (long))
    if (numel (long) <= kFewLong && from > 0)
      tails = files.text_pieces (txt, start(long) + from, len(long) - from);
      [~, ~, tailId] = unique (tails);
      group(long) = max (group) + pair_ids (group(long), tailId(:));
      break;
    endif
    k = key_of (txt, start(long), len(long), from);
    if (from == 0 && all (group == group(1)))
      [~, ~, sub] = unique (k);
      group = double (sub(:));
    else
      ## New numbers above all the old ones, so no earlier group is met again.
      group(long) = max (group) + pair_ids (group(long), k);
    endif
    from += kPiece;
    long = long(len(long) > from);
  endwhile
  ## The numbers made dense (1..D, in their own order) by a table rather than a sort.
  used = false (max (group), 1);
  used(group) = true;
  renumber = cumsum (used);
  group = renumber(group);
endfunction

## Numbers 1, 2, ... of the distinct pairs (a(k), b(k)) of two columns (a whole numbers, b any
## sortable values).  Two sorts of one column each where the pair fits one exact double, which
## is far faster than sorting rows.
function id = pair_ids (a, b)
  [~, ~, bId] = unique (b);
  if (max (a) * max (bId) < flintmax ())
    [~, ~, id] = unique ((a(:) - 1) * max (bId) + bId(:));
  else
    [~, ~, id] = unique ([a(:), bId(:)], "rows");
  endif
  id = double (id(:));
endfunction

## Whether each text is a whole number: an optional sign, then 1 to 15 digits.
function yes = whole_numbers (values)
  len = cellfun ("length", values);
  yes = false (size (values));
  maybe = find (len >= 1 & len <= 16);
  if (isempty (maybe))
    return;
  endif
  s = char (values(maybe));              # padded with blanks, which are not digits
  digit = s >= "0" & s <= "9";
  signed = s(:, 1) == "+" | s(:, 1) == "-";
  nd = sum (digit, 2);
  l = len(maybe)(:);
  yes(maybe) = (nd == l & l <= 15) | (signed & nd == l - 1 & l >= 2);
endfunction

## Bytes from + 1 to from + 8 of each field, zero past its end, as one number.
function key = key_of (txt, start, len, from)
  bytes = zeros (8, numel (start), "uint8");
  last = numel (txt);
  base = start + (from - 1);
  left = len - from;
  for k = 1:min (8, max (left))
    b = txt(min (base + k, last));
    b(left < k) = 0;
    bytes(k, :) = b;
  endfor
  key = typecast (bytes(:), "uint64");
endfunction

function n = line_of (txt, pos)
  n = 1 + nnz (txt(1:pos - 1) == 10);
endfunction

%!function file = csv_file (text)
%!  file = [tempname() ".csv"];
%!  fid = fopen (file, "w");
%!  fwrite (fid, text);
%!  fclose (fid);
%!endfunction
%!test
%! ## Names sorted by character code, integers by value; blanks of unquoted fields dropped.
%! file = csv_file ("w,n\nrain, 10\nsun,9\n\"rain\",007\n");
%! [data, names, levels, kept] = read_records (file);
%! delete (file);
%! assert (names, {"w", "n"});
%! assert (levels, {{"rain", "sun"}, {"7", "9", "10"}});
%! assert (data, [1 3; 2 2; 1 1]);
%! assert (kept, true (3, 1));
%!test
%! file = csv_file ("a;b\r\nx;NA\r\ny;2\r\n");
%! [data, ~, levels, kept] = read_records (file, "missing", "drop");
%! [kdata] = read_records (file, "missing", "keep");
%! delete (file);
%! assert (data, [1 1]);
%! assert (levels, {{"y"}, {"2"}});
%! assert (kept, [false; true]);
%! assert (kdata, [1 NaN; 2 1]);
%!test
%! file = csv_file ("a,b\n1,2\n3\n");
%! try
%!   read_records (file);
%! catch err
%!   assert (err.identifier, "dagkernels:read_records:field_count");
%!   assert (err.message, "read_records: record 2 (line 3) has 1 fields; the header has 2");
%! end_try_catch
%! delete (file);
## A second file of the same kind coded by the first's levels: its own order of columns and
## of first appearances, a level it lacks, an extra column left out; by a network's names and
## states too.
%!test
%! first = csv_file ("sky,rain,grass\nsun,no,dry\ncloud,yes,wet\nrain,yes,wet\nsun,no,wet\n");
%! [data, names, levels] = read_records (first);
%! delete (first);
%! assert (levels, {{"cloud", "rain", "sun"}, {"no", "yes"}, {"dry", "wet"}});
%! second = csv_file ("grass,note,sky,rain\nwet,a,rain,yes\ndry,b,rain,no\n");
%! [d2, n2, l2] = read_records (second, "levels", levels, "names", names, "extra", "drop");
%! assert (n2, names);
%! assert (l2, levels);
%! assert (d2, [2 2 2; 2 1 1]);
%! own = read_records (second, "extra", "error");              # its own coding differs
%! assert (own(:, 3), [1; 1]);
%! net = struct ("names", {names}, "states", {levels});
%! assert (read_records (second, "network", net, "extra", "drop"), d2);
%! try
%!   read_records (second, "network", net);
%!   error ("dagkernels:test:not_refused", "an extra column was taken");
%! catch err
%!   assert (err.identifier, "dagkernels:read_records:extra_column");
%!   assert (! isempty (strfind (err.message, "'note'")));
%! end_try_catch
%! delete (second);

## Refusals by name, value and line, and unknown values read as missing when asked.
%!test
%! [~, names, levels] = deal ([], {"sky", "rain"}, {{"rain", "sun"}, {"no", "yes"}});
%! file = csv_file ("sky,rain\nsun,no\nfog,yes\n");
%! cases = {{"levels", levels, "names", names}, "unknown_value", ...
%!          "record 2 (line 3), column 'sky': the value 'fog' is not among its levels (rain, sun)";
%!          {"levels", levels, "names", {"sky", "wind"}}, "missing_column", "no column 'wind'";
%!          {"levels", levels(1)}, "size", "the file has 2 columns; the levels given are for 1";
%!          {"levels", levels, "unknown", "missing"}, "conflict", "must be \"drop\" or \"keep\"";
%!          {"levels", {{"a", "a"}, {"b"}}}, "levels", "name a value twice";
%!          {"unknown", "missing", "missing", "keep"}, "not_for_method", "only with";
%!          {"levels", levels, "extra", "drop"}, "not_for_method", "needs the column names"};
%! for k = 1:rows (cases)
%!   try
%!     read_records (file, cases{k, 1}{:});
%!     error ("dagkernels:test:not_refused", "case %d was taken", k);
%!   catch err
%!     assert (err.identifier, ["dagkernels:read_records:" cases{k, 2}]);
%!     assert (! isempty (strfind (err.message, cases{k, 3})), "case %d: %s", k, err.message);
%!   end_try_catch
%! endfor
%! [data, ~, ~, kept] = read_records (file, "levels", levels, "unknown", "missing", "missing", "drop");
%! assert ([data, kept(1:1)], [2 1 true]);
%! assert (kept, [true; false]);
%! assert (read_records (file, "levels", levels, "unknown", "missing", "missing", "keep"),
%!         [2 1; NaN 2]);
%! delete (file);

## A measurement column read as one level per value draws a warning pointing at
## discretize_columns; integer codes of a few levels and category names do not.
%!test
%! x = (1:60)' / 7;
%! site = mod (1:60, 4)';
%! text = sprintf ("%.4f,%d,c%d\n", [x, site, (1:60)']');
%! file = csv_file (["depth,site,label\n" text]);
%! warning ("off", "dagkernels:read_records:many_levels", "local");
%! data = read_records (file);
%! warning ("error", "dagkernels:read_records:many_levels", "local");
%! try
%!   read_records (file);
%!   err = struct ("identifier", "", "message", "");
%! catch err
%! end_try_catch
%! delete (file);
%! assert (err.identifier, "dagkernels:read_records:many_levels");
%! assert (! isempty (strfind (err.message, "'depth' (60)")));
%! assert (isempty (strfind (err.message, "label")));
%! assert (! isempty (strfind (err.message, "discretize_columns")));
%! assert (max (data), [60 4 60]);
%!error <read_records: cannot open> read_records (tempname ())
%!error <read_records: '/dev/zero' is not a regular file> read_records ("/dev/zero")
%!error <read_records: option "color" does not exist> read_records ("x.csv", "color", 1)

%!demo
%! ## Three records with category names, one of them quoted, and an integer column.
%! file = [tempname() ".csv"];
%! fid = fopen (file, "w");
%! fputs (fid, "weather,\"grass, state\",count\nrain,wet,3\nsun,dry,12\n\"rain\",dry,3\n");
%! fclose (fid);
%! [data, names, levels] = read_records (file)
%! delete (file);
