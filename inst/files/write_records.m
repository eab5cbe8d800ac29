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
## that holds the delimiter, a quote, a line break or blanks at either end is written in double
## quotes with its quotes doubled.
## @var{d} is "," (the default), "\t" or ";".  Lines end with LF.
##
## The file is written only after every check has passed.  Errors: a code that is not a whole
## number from 1 to the number of levels of its column, a level that would read back as a missing
## value (empty, NA or ?), sizes that do not agree.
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
  if (nargin < 4 || (ischar (levels) && strcmpi (levels, "delimiter")))
    if (nargin >= 4)
      varargin = [{levels}, varargin];
    endif
    levels = [];
  endif
  delim = ",";
  if (numel (varargin) == 2 && ischar (varargin{1}) && strcmpi (varargin{1}, "delimiter"))
    delim = varargin{2};
    if (! ischar (delim) || ! any (strcmp (delim, {",", "\t", ";"})))
      error ("write_records: \"delimiter\" must be \",\", \"\\t\" or \";\"");
    endif
  elseif (! isempty (varargin))
    error ("write_records: the only option is \"delimiter\"");
  endif
  if (! ischar (file) || ! isrow (file))
    error ("write_records: FILE must be a file name");
  endif
  if (! isnumeric (data) || ! isreal (data) || ndims (data) != 2)
    error ("write_records: DATA must be a real matrix, records x columns");
  endif
  nc = columns (data);
  if (! iscellstr (names) || numel (names) != nc)
    error ("write_records: NAMES must be a cell of %d names, one per column of DATA", nc);
  endif
  if (! isempty (levels) && (! iscell (levels) || numel (levels) != nc
                             || ! all (cellfun ("iscellstr", levels))))
    error ("write_records: LEVELS must be a cell of %d cells of text, one per column", nc);
  endif
  data = double (data);
  if (! all (data(:) == fix (data(:))))
    error ("write_records: DATA must hold whole numbers");
  endif
  if (nc == 0)
    error ("write_records: DATA must have at least one column");
  endif
  ## Each column becomes a block of its values padded with zero bytes to one width, one record
  ## per column of the block; the blocks stacked and read record by record, less the padding,
  ## are the text.  No field holds a zero byte (refused below), so none is lost.
  blocks = cell (nc, 1);
  for j = 1:nc
    if (isempty (levels))
      [values, ~, code] = unique (data(:, j));
      text = arrayfun (@(x) sprintf ("%d", x), values', "uniformoutput", false);
    else
      blank = find (cellfun (@reads_as_missing, levels{j}), 1);
      if (! isempty (blank))
        error ("write_records: level %d of column %d ('%s') would read back as a missing value", ...
               blank, j, levels{j}{blank});
      endif
      text = quoted (levels{j}, delim);
      code = data(:, j);
      bad = find (code < 1 | code > numel (text), 1);
      if (! isempty (bad))
        error ("write_records: code %d in record %d of column %d is not within 1..%d", ...
               code(bad), bad, j, numel (text));
      endif
    endif
    ends = ifelse_end (j == nc, delim);
    blocks{j} = padded_block (text, ends, j)(:, code);
  endfor
  header = cellfun (@(t) [t delim], quoted (names(:)', delim), "uniformoutput", false);
  header = [header{:}];
  header(end) = "\n";
  body = vertcat (blocks{:})(:)';
  body(body == 0) = [];
  [fid, msg] = fopen (file, "w");
  if (fid < 0)
    error ("write_records: cannot open '%s' for writing: %s", file, msg);
  endif
  count = fwrite (fid, [uint8(header), body]);
  status = fclose (fid);
  if (count != numel (header) + numel (body) || status != 0)
    error ("write_records: could not write all of '%s'", file);
  endif
endfunction

## As read_records judges a field, without a regular expression (the text need not be UTF-8).
function yes = reads_as_missing (t)
  t = t(! isspace (t));
  yes = isempty (t) || strcmp (t, "NA") || strcmp (t, "?");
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
    error ("write_records: a level of column %d holds a NUL character", j);
  endif
  width = max (len);
  block = zeros (numel (text), width + 1, "uint8");
  chars = uint8 (char (text));
  chars(bsxfun (@gt, 1:width, len(:))) = 0;
  block(:, 1:width) = chars;
  block(:, end) = uint8 (separator);
  block = block';
endfunction

function text = quoted (text, delim)
  for k = 1:numel (text)
    t = text{k};
    if (isempty (t) || any (t == delim | t == '"' | t == "\n" | t == "\r")
        || isspace (t(1)) || isspace (t(end)))
      text{k} = ['"', strrep(t, '"', '""'), '"'];
    endif
  endfor
endfunction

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
