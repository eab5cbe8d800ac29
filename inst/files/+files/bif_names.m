## [ids, renamed] = files.bif_names ("ids", texts, scope, prefix)
## label = files.bif_names ("encode", texts)
## [texts, bad] = files.bif_names ("decode", labels)
## keys = files.bif_names ("keys")
## The one rule for names in BIF files, for write_bif and read_bif.
##
## "ids": the identifier written for each text of the cell texts (char rows): the text itself
## where it is a BIF word (an ASCII letter or _ first, then letters, digits, _ or -, and no
## keyword of the format in any case); otherwise (renamed) the text with every other byte made
## _, prefix put before a leading digit or -, _ after a keyword, cut to kMostLength bytes, and
## _2, _3, ... added until it differs from every other identifier of its scope (texts of equal
## scope(k), a number each, must differ; the words kept as they are win). All at once.
##
## "encode": the label of each text as the value of the property that keeps it in the file: the
## bytes outside printable ASCII and " % ; \ { } / as %XX (two upper-case hex digits), so that
## the label is one quoted word on one line that any reader skips as a property. "decode" is its
## inverse; bad(k) marks a label with a % not followed by two hex digits (its text is then "").
##
## "keys": the property names, {name of a variable, names of its states}.
function varargout = bif_names (mode, varargin)
  switch (mode)
    case "ids"
      [varargout{1:2}] = make_ids (varargin{:});
    case "encode"
      varargout{1} = encode (varargin{1});
    case "decode"
      [varargout{1:2}] = decode (varargin{1});
    case "keys"
      varargout{1} = {"original_name", "original_states"};
  endswitch
endfunction

function [ids, renamed] = make_ids (texts, scope, prefix)
  ## An identifier made from a longer text keeps this many bytes (before a suffix _k).
  kMostLength = 60;
  texts = texts(:)';
  scope = scope(:)';
  m = numel (texts);
  len = cellfun ("length", texts);
  [joined, owner] = joined_bytes (texts, len);
  wordByte = ((joined >= "a" & joined <= "z") | (joined >= "A" & joined <= "Z")
              | (joined >= "0" & joined <= "9") | joined == "_" | joined == "-");
  first = cumsum ([1, len(1:end-1)]);
  leads = false (1, m);
  nonEmpty = len > 0;
  c = joined(first(nonEmpty));
  leads(nonEmpty) = (c >= "a" & c <= "z") | (c >= "A" & c <= "Z") | c == "_";
  renamed = ! leads | accumarray (owner(:), ! wordByte(:), [m 1])' > 0;
  keywords = {"network", "variable", "probability", "property", "type", "discrete", "table", "default"};
  reserved = ismember (lower (texts), keywords);
  renamed |= reserved;
  ids = texts;
  if (! any (renamed))
    return;
  endif
  joined(! wordByte) = "_";
  base = texts;
  base(renamed) = files.text_pieces (joined, first(renamed), len(renamed))';
  led = false (1, m);
  c = joined(first(nonEmpty));
  led(nonEmpty) = (c >= "0" & c <= "9") | c == "-";
  led &= renamed;
  base(led) = strcat (prefix, base(led));
  base(renamed & len == 0) = {prefix};
  base(reserved) = strcat (base(reserved), "_");
  long = renamed & cellfun ("length", base) > kMostLength;
  base(long) = cellfun (@(t) t(1:kMostLength), base(long), "uniformoutput", false);
  ## Clashes within a scope are settled in rounds: the words kept and the earlier identifiers
  ## stay, each later one of a group that clashes takes the next free suffix of its base.
  ids = base;
  priority = [find(! renamed), find(renamed)];
  suffix = ones (1, m);
  while (true)
    keys = scope_keys (scope(priority), ids(priority));
    [~, firstOf] = unique (keys, "first");
    clash = true (1, m);
    clash(firstOf) = false;
    clash = priority(clash);
    if (isempty (clash))
      break;
    endif
    ## Within a round, the clashing identifiers of one base and scope take successive suffixes.
    [~, ~, group] = unique (scope_keys (scope(clash), base(clash)));
    group = group(:)';
    [sorted, order] = sort (group);
    starts = [true, diff(sorted) != 0];
    runStart = cummax ((1:numel (sorted)) .* starts);
    rank = zeros (1, numel (clash));
    rank(order) = (1:numel (sorted)) - runStart + 1;
    [~, ~, baseGroup] = unique (scope_keys (scope, base));
    baseGroup = baseGroup(:)';
    top = accumarray (baseGroup(:), suffix(:), [], @max)';
    suffix(clash) = top(baseGroup(clash)) + rank;
    ids(clash) = strcat (base(clash), "_", strtrim (cellstr (num2str (suffix(clash)(:))))');
  endwhile
endfunction

function keys = scope_keys (scope, ids)
  keys = strsplit (sprintf ("%d:%s\n", [num2cell(scope); ids]{:})(1:end-1), "\n");
endfunction

function [joined, owner] = joined_bytes (texts, len)
  joined = [texts{:}];
  if (isempty (joined))
    joined = "";
  endif
  owner = repelem (1:numel (texts), len);
endfunction

function labels = encode (texts)
  texts = texts(:)';
  len = cellfun ("length", texts);
  [joined, owner] = joined_bytes (texts, len);
  b = double (joined);
  escaped = b < 32 | b > 126 | ismember (b, double ('"%;\{}/'));
  L = numel (b);
  T = repmat (" ", 3, L);
  T(1, :) = joined;
  T(1, escaped) = "%";
  if (any (escaped))
    T(2:3, escaped) = dec2hex (b(escaped), 2)';
  endif
  keep = [true(1, L); escaped; escaped];
  out = T(keep)';
  newLen = len + 2 * accumarray (owner(:), escaped(:), [numel(texts) 1])';
  labels = files.text_pieces (out, cumsum ([1, newLen(1:end-1)]), newLen)';
endfunction

function [texts, bad] = decode (labels)
  labels = labels(:)';
  m = numel (labels);
  len = cellfun ("length", labels);
  [joined, owner] = joined_bytes (labels, len);
  texts = labels;
  bad = false (1, m);
  pct = find (joined == "%");
  if (isempty (pct))
    return;
  endif
  isHex = @(c) (c >= "0" & c <= "9") | (c >= "A" & c <= "F") | (c >= "a" & c <= "f");
  L = numel (joined);
  fits = pct + 2 <= L;
  at = pct(fits);
  fits(fits) = (owner(at + 2) == owner(at) & isHex (joined(at + 1)) & isHex (joined(at + 2)));
  bad(owner(pct(! fits))) = true;
  ## The % of a bad label is kept as it is (its text is dropped below).
  pct = pct(fits);
  drop = false (1, L);
  drop([pct + 1, pct + 2]) = true;
  out = joined;
  out(pct) = char (hex2dec ([joined(pct + 1); joined(pct + 2)]'))';
  newLen = len - 2 * accumarray (owner(pct)(:), 1, [m 1])';
  out = out(! drop);
  texts = files.text_pieces (out, cumsum ([1, newLen(1:end-1)]), newLen)';
  texts(bad) = {""};
endfunction

%!test
%! [ids, renamed] = files.bif_names ("ids", {"a", "wet grass", "wet_grass", "1x", "table", "é", ""}, ...
%!                                 ones (1, 7), "v");
%! assert (ids, {"a", "wet_grass_2", "wet_grass", "v1x", "table_", "__", "v"});
%! assert (renamed, logical ([0 1 0 1 1 1 1]));
%! ## Two texts that make the same word in one scope, not in two.
%! ids = files.bif_names ("ids", {"a b", "a,b", "a;b", "a b"}, [1 1 1 2], "s");
%! assert (ids, {"a_b", "a_b_2", "a_b_3", "a_b"});
%!test
%! texts = {"wet grass", "q\"u;o%te/\\{}", "line\nbreak", "caf\xC3\xA9", "", "%"};
%! labels = files.bif_names ("encode", texts);
%! assert (labels{2}, "q%22u%3Bo%25te%2F%5C%7B%7D");
%! assert (all (cellfun (@(t) all (t >= 32 & t <= 126), labels)));
%! [back, bad] = files.bif_names ("decode", labels);
%! assert (back, texts);
%! assert (! any (bad));
%! [~, bad] = files.bif_names ("decode", {"a%2", "%zz", "%41"});
%! assert (bad, [true true false]);
