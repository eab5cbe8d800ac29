## -*- texinfo -*-
## @deftypefn {} {@var{net} =} read_bif (@var{file})
## Reads a discrete Bayesian network from a file in the BIF text format.
##
## @var{net} is a struct with fields
## @table @code
## @item names
## 1 x n cell of variable names, in the order the file declares the variables;
## @item states
## 1 x n cell; @code{states@{i@}} is a 1 x r cell of the state names of variable i;
## @item dag
## n x n logical, @code{dag(i, j)} true for an edge i -> j;
## @item cpt
## 1 x n cell; @code{cpt@{i@}} is an array of size [r_i, r_p1, r_p2, ...] over the states of
## i and of its parents p1 < p2 < ... in increasing node order, summing to one down its first
## dimension.
## @end table
##
## The file holds @code{variable} blocks (@code{type discrete [ r ] @{ s1, s2, ... @};}) and
## @code{probability} blocks, one per variable, in any order.  A probability block is either
## @code{table} followed by the values, or one line per parent configuration,
## @code{(a, b) p1, p2, ...;}, naming the parents' states in the order the block lists the
## parents, with an optional @code{default} line for the configurations not listed.  A
## @code{table} of a variable with parents lists its values with the variable itself changing
## slowest and the last listed parent fastest.  The properties @code{original_name} and
## @code{original_states} of a variable, which @code{write_bif} writes for names that are no BIF
## word, give its name and its states' names (%XX decoded); other @code{property} entries and the
## @code{network} block are read over; @code{/* */} and @code{//} comments, CRLF line ends
## and a UTF-8 byte-order mark are accepted.  Names may be double-quoted.
##
## Each distribution must sum to one within 1e-3 (files round their values).  One whose sum
## differs from 1 by more than the rounding of the sum itself is divided by its sum, so that the
## tables sum to one to rounding; the others are kept as written, so that a file of
## @code{write_bif} reads back as the same bits.
##
## A malformed file is refused with an error that names the line: unknown keywords, a missing
## bracket or semicolon, a state count that differs from the declared one, an unknown variable or
## state, a parent configuration given twice or not at all, a second @code{table} or
## @code{default} line, a value that is not a real number (0.3+1e-4i) or not a probability, a
## distribution that does not sum to one, a variable without a table, a table of more than
## 2^27 entries, and a cycle.  A name that is not a regular file (a folder, pipe or device) is
## refused before it is opened, and a file larger than the memory its read needs (about 80
## bytes per byte) before it is read.  Each error carries an identifier
## @code{dagkernels:read_bif:<reason>}, as is a label property that does not decode, names the
## wrong number of states, or gives a name twice.  A file of the usual layouts is read over all
## its blocks at once (a chain of 10^4 variables in under a second), any other token by token;
## the lines of a table are read all at once: a table of 10^5 lines takes a few seconds.
##
## @example
## net = read_bif ("asia.bif");
## net.names                 # @{"asia", "tub", ...@}
## net.cpt@{2@}(:, 1)          # P(tub | asia = yes)
## @end example
## @seealso{write_bif, sample_bn, fit_cpts}
## @end deftypefn
function net = read_bif (file)
  if (nargin != 1)
    print_usage ();
  endif
  if (! ischar (file) || ! (isrow (file) || isempty (file)))
    dagk.fail ("read_bif", "malformed", "FILE must be a file name");
  endif
  ## The text, its tokens (a cell each) and their positions take about this much per byte.
  kBytesPerByte = 80;
  txt = char (files.file_bytes ("read_bif", file, kBytesPerByte));
  [tok, ln, punct] = tokenize (txt);
  ## A file of the usual layouts is read at once; any other, and every fault, token by token.
  net = read_at_once (tok, ln, punct);
  if (isempty (net))
    [vars, blocks] = parse (tok, ln, punct);
    net = assemble (vars, blocks);
  endif
endfunction

## Words are runs of anything but blanks, brackets, commas, semicolons, bars and quotes, so that
## state names such as <5, 12+, >=7.5 or Asy/Patch stay whole.  The bytes are classed all at
## once; only quotes and comment marks are taken one after the other, since each decides what
## the next one means.  The text need not be UTF-8: bytes above 127 are letters of words.
function [tok, ln, punct] = tokenize (txt)
  bom = char ([239 187 191]);
  if (strncmp (txt, bom, 3))
    txt = txt(4:end);
  endif
  n = numel (txt);
  newlines = find (txt == "\n");
  line_at = @(p) 1 + lookup (newlines, p);
  isPunct = ismember (txt, "{}()[],;|");
  ## Not isspace: on bytes above 127 it answers by their UTF-8 reading.
  isBlank = txt == " " | (txt >= 9 & txt <= 13);
  wordByte = ! (isPunct | isBlank | txt == '"');
  slash = txt == "/";
  star = txt == "*";
  ## A comment mark starts a comment only where a token could start (inside a word it is part
  ## of the word, as in Asy/Patch).
  tokenStart = [true, ! wordByte(1:end-1)];
  openBlock = find (slash(1:end-1) & star(2:end) & tokenStart(1:end-1));
  openLine = find (slash(1:end-1) & slash(2:end) & tokenStart(1:end-1));
  closeBlock = find (star(1:end-1) & slash(2:end));
  quotes = find (txt == '"');
  dead = false (1, n);
  spans = zeros (0, 2);
  [events, order] = sort ([openBlock, openLine, quotes]);
  kinds = [ones(1, numel (openBlock)), 2 * ones(1, numel (openLine)), 3 * ones(1, numel (quotes))](order);
  pos = 1;
  for e = 1:numel (events)
    p = events(e);
    if (p < pos)
      continue;
    endif
    switch (kinds(e))
      case 1
        c = closeBlock(find (closeBlock >= p + 2, 1));
        if (isempty (c))
          dagk.fail ("read_bif", "malformed", "line %d: comment not closed", line_at (p));
        endif
        dead(p:c + 1) = true;
        pos = c + 2;
      case 2
        c = newlines(find (newlines > p, 1));
        if (isempty (c))
          c = n + 1;
        endif
        dead(p:c - 1) = true;
        pos = c;
      case 3
        c = quotes(find (quotes > p, 1));
        if (isempty (c) || any (newlines > p & newlines < c))
          dagk.fail ("read_bif", "malformed", "line %d: quoted name not closed on its line",
                     line_at (p));
        endif
        spans(end+1, :) = [p, c];
        pos = c + 1;
    endswitch
  endfor
  inQuote = false (1, n);
  if (! isempty (spans))
    marks = zeros (1, n + 1);
    marks(spans(:, 1)) += 1;
    marks(spans(:, 2) + 1) -= 1;
    inQuote = cumsum (marks(1:n)) > 0;
  endif
  live = ! (dead | inQuote);
  word = wordByte & live;
  wordFirst = find (word & ! [false, word(1:end-1)]);
  wordLast = find (word & ! [word(2:end), false]);
  punctAt = find (isPunct & live);
  st = [wordFirst, punctAt, spans(:, 1)'];
  from = [wordFirst, punctAt, spans(:, 1)' + 1];
  len = [wordLast - wordFirst + 1, ones(1, numel (punctAt)), (spans(:, 2) - spans(:, 1))' - 1];
  ## punct holds the character of each punctuation token and 0 for the others.  Punctuation
  ## tokens share one text per character (Octave keeps one copy), so that the many commas and
  ## semicolons of a table cost no memory of their own.
  punct = [zeros(1, numel (wordFirst)), double(txt(punctAt)), zeros(1, rows (spans))];
  [st, order] = sort (st);
  from = from(order);
  len = len(order);
  punct = punct(order);
  tok = cell (1, numel (st));
  words = punct == 0;
  tok(words) = files.text_pieces (txt, from(words), len(words));
  for c = "{}()[],;|"
    tok(punct == c) = {c};
  endfor
  ln = line_at (st);
endfunction

## The whole file at once where it holds only the usual layouts: network, variable and
## probability blocks, a variable's type line (commas between its states) and property lines,
## a probability block's table line, or its lines (a, b) p1, ... (commas between the parents'
## states) with at most one default line, and property lines. Every check of the reading token
## by token is made here too, over all blocks at once; the result is [] where any layout differs
## or any check fails, and that reading then gives the result or names the fault. Where both
## read a file, they give the same network, bit for bit.
function net = read_at_once (tok, ln, punct)
  net = [];
  nt = numel (tok);
  if (nt == 0)
    return;
  endif
  open = punct == "{";
  d = cumsum (open - (punct == "}"));
  if (any (d < 0) || d(end) != 0)
    return;
  endif
  lev = d - open;                       # the depth a token stands at; a brace, outside it
  top = find (lev == 0);
  tOpen = top(punct(top) == "{");
  tClose = top(punct(top) == "}");
  nb = numel (tOpen);
  if (nb == 0 || numel (tClose) != nb || top(end) != tClose(end))
    return;
  endif
  hStart = [1, tClose(1:end-1) + 1];
  hLen = tOpen - hStart;
  if (any (hLen < 2) || any (punct(hStart)))
    return;
  endif
  kw = tok(hStart);
  isVar = strcmp (kw, "variable");
  isProb = strcmp (kw, "probability");
  named = isVar | strcmp (kw, "network");
  if (! all (named | isProb) || any (hLen(named) != 2) || any (punct(hStart(named) + 1)))
    return;
  endif
  V = find (isVar);
  P = find (isProb);
  n = numel (V);
  if (n == 0 || numel (P) != n)
    return;
  endif
  ## Probability headers: ( child ) or ( child | p1, p2, ... ).
  L = hLen(P);
  np = max (0, (L - 4) / 2);
  if (any (L == 5 | (L > 4 & mod (L, 2))))
    return;
  endif
  [at, off, owner] = spans (hStart(P), L);
  Lof = L(owner);
  want = zeros (size (at));
  want(off == 1) = "(";
  want(off == 3) = "|";
  want(off == 3 & Lof == 4) = ")";
  want(off >= 5 & mod (off, 2) == 1) = ",";
  want(off == Lof - 1) = ")";
  if (any (punct(at) != want))
    return;
  endif
  childName = tok(hStart(P) + 2);
  isParent = off >= 4 & off <= Lof - 2 & mod (off, 2) == 0;
  parentName = reshape (tok(at(isParent)), 1, []);

  ## Statements of the bodies of variables and probabilities: each ends with a ';' at depth 1.
  kind = zeros (1, nb);
  kind(V) = 1;
  kind(P) = 2;
  semi = find (punct == ";" & lev == 1);
  blockOf = lookup (tOpen, semi);
  keep = kind(blockOf) > 0;
  semi = semi(keep);
  blockOf = blockOf(keep);
  if (isempty (semi))
    return;
  endif
  first = [true, blockOf(2:end) != blockOf(1:end-1)];
  sa = [0, semi(1:end-1)] + 1;
  sa(first) = tOpen(blockOf(first)) + 1;
  lastSemi = zeros (1, nb);
  lastSemi(blockOf) = semi;
  inBody = kind > 0;
  if (any (lastSemi(inBody) != tClose(inBody) - 1) || any (semi < sa))
    return;
  endif
  sLen = semi - sa + 1;
  head = tok(sa);
  headPunct = punct(sa);
  inVar = kind(blockOf) == 1;
  isType = inVar & strcmp (head, "type") & ! headPunct;
  isProp = strcmp (head, "property") & ! headPunct;
  isTable = ! inVar & strcmp (head, "table") & ! headPunct;
  isDefault = ! inVar & strcmp (head, "default") & ! headPunct;
  isRow = ! inVar & headPunct == "(";
  if (! all (isType | isProp | isTable | isDefault | isRow))
    return;
  endif
  [at, off, owner] = spans (sa, sLen);
  p = punct(at);
  Lof = sLen(owner);
  last = off == Lof - 1;
  ## Properties, tables and defaults: words and commas up to the ';'.
  plain = isProp | isTable | isDefault;
  inner = plain(owner) & off > 0 & ! last;
  if (any (p(inner) != 0 & p(inner) != ","))
    return;
  endif

  ## Type lines: type discrete [ r ] { s1, ..., sr };
  T = find (isType);
  if (numel (T) != n || ! isequal (blockOf(T), V))
    return;
  endif
  r = (sLen(T) - 7) / 2;
  inT = isType(owner);
  o = off(inT);
  Lt = Lof(inT);
  want = zeros (size (o));
  want(o == 2) = "[";
  want(o == 4) = "]";
  want(o == 5) = "{";
  want(o >= 7 & o <= Lt - 3 & mod (o, 2) == 1) = ",";
  want(o == Lt - 2) = "}";
  want(o == Lt - 1) = ";";
  if (any (r < 1 | r != fix (r)) || any (p(inT) != want)
      || ! all (strcmp (tok(sa(T) + 1), "discrete")) || any (str2double (tok(sa(T) + 3)) != r))
    return;
  endif
  names = tok(hStart(V) + 1);
  stateAt = at(inT & off >= 6 & off <= Lof - 3 & mod (off, 2) == 0);
  stateName = reshape (tok(stateAt), 1, []);
  stateFirst = cumsum ([1, r]);
  stateOwner = repelem (1:n, r);
  [~, ~, sid] = unique (stateName);
  if (numel (unique (stateOwner(:) * (numel (stateName) + 1) + sid(:))) != numel (stateName)
      || numel (unique (names)) != n)
    return;
  endif

  ## The names write_bif keeps in property lines.
  keys = files.bif_names ("keys");
  labelLine = zeros (2, n);
  label = cell (1, n);
  stateLabels = cell (1, n);
  props = find (isProp & inVar);
  if (! isempty (props))
    key = zeros (1, numel (props));
    key(strcmp (tok(sa(props) + 1), keys{1}) & ! punct(sa(props) + 1)) = 1;
    key(strcmp (tok(sa(props) + 1), keys{2}) & ! punct(sa(props) + 1)) = 2;
    if (any (key))
      ## A variable's index among the variables from its block's index.
      varOf = zeros (1, nb);
      varOf(V) = 1:n;
      K = props(key > 0);
      key = key(key > 0);
      Lk = sLen(K);
      if (any (Lk < 5 | mod (Lk, 2) == 0 | (key == 1 & Lk != 5))
          || ! all (strcmp (tok(sa(K) + 2), "=")) || any (punct(sa(K) + 2)))
        return;
      endif
      [kat, koff, kown] = spans (sa(K), Lk);
      value = koff >= 3 & koff <= Lk(kown) - 2;
      if (any (punct(kat(value)) != (mod (koff(value), 2) == 0) * ","))
        return;
      endif
      isValue = value & mod (koff, 2) == 1;
      vof = varOf(blockOf(K));
      count = accumarray ([key(:), vof(:)], 1, [2 n]);
      if (any (count(:) > 1))
        return;
      endif
      labelLine(sub2ind ([2 n], key, vof)) = ln(sa(K));
      words = reshape (tok(kat(isValue)), 1, []);
      wordKey = key(kown(isValue));
      label(vof(key == 1)) = words(wordKey == 1);
      if (any (key == 2))
        stateLabels(vof(key == 2)) = mat2cell (words(wordKey == 2)(:)', 1, (Lk(key == 2) - 3) / 2);
      endif
    endif
  endif

  ## Probability blocks: the child and the parents, as variable numbers.
  [~, child] = ismember (childName, names);
  [~, parent] = ismember (parentName, names);
  child = reshape (child, 1, []);
  parent = reshape (parent, 1, []);
  if (any (child == 0) || any (parent == 0) || numel (unique (child)) != n)
    return;
  endif
  paFirst = cumsum ([1, np]);
  blockOfParent = repelem (1:n, np);
  if (any (parent == child(blockOfParent))
      || numel (unique (blockOfParent(:) * (n + 1) + parent(:))) != numel (parent))
    return;
  endif
  ## A probability block's index among the probability blocks from its block's index.
  probOf = zeros (1, nb);
  probOf(P) = 1:n;
  rc = r(child);
  rp = r(parent);
  q = ones (1, n);
  stride = ones (1, numel (parent));
  for k = 1:max ([np, 0])
    with = find (np >= k);
    stride(paFirst(with) + k - 1) = q(with);
    q(with) .*= rp(paFirst(with) + k - 1);
  endfor
  if (any (rc .* q > 2^27))
    return;
  endif
  base = cumsum ([0, rc .* q]);
  colBase = cumsum ([0, q]);

  ## The entries of each block: one table, or rows with at most one default.
  sb = probOf(blockOf);
  count = @(mask) accumarray (sb(mask)(:), 1, [n 1])';
  nTable = count (isTable);
  nDefault = count (isDefault);
  nRow = count (isRow);
  if (! all ((nTable == 1 & nDefault == 0 & nRow == 0)
             | (nTable == 0 & nDefault <= 1 & np > 0 & nRow + nDefault > 0)))
    return;
  endif
  ## Rows: ( s1, ..., s_np ) then words and commas up to the ';'.
  R = find (isRow);
  npR = np(sb(R));
  if (any (sLen(R) < 2 * npR + 3))
    return;
  endif
  inR = isRow(owner);
  o = off(inR);
  rowOrd = cumsum (isRow);
  m2 = 2 * npR(rowOrd(owner(inR)));
  m2tok = zeros (size (off));
  m2tok(inR) = m2;
  want = zeros (size (o));
  want(o == 0) = "(";
  want(o > 0 & o < m2 & mod (o, 2) == 0) = ",";
  want(o == m2) = ")";
  want(o == Lof(inR) - 1) = ";";
  pr = p(inR);
  tail = o > m2 & o < Lof(inR) - 1;
  if (any (pr(! tail) != want(! tail)) || any (pr(tail) != 0 & pr(tail) != ","))
    return;
  endif

  ## Every number at once.
  isNumber = (((isTable | isDefault)(owner) & off > 0) | (inR & off > m2tok)) & ! last & p == 0;
  numberOwner = owner(isNumber);
  values = reshape (str2double (tok(at(isNumber))), 1, []);
  if (any (isnan (values)) || any (imag (values) != 0))
    return;
  endif
  values = real (values);
  given = accumarray (numberOwner(:), 1, [numel(sa) 1])';
  needed = rc(max (sb, 1));
  needed(isTable) = rc(sb(isTable)) .* q(sb(isTable));
  if (any (given((isTable | isDefault | isRow)) != needed(isTable | isDefault | isRow)))
    return;
  endif
  valueFirst = cumsum ([1, given]);

  ## Where each number goes in the tables (r x q each, one after the other).
  table = NaN (base(end), 1);
  filled = zeros (colBase(end), 1);
  ## Rows: the configuration of the parents' states.
  if (! isempty (R))
    isState = inR & off > 0 & off < m2tok & mod (off, 2) == 1;
    stateWord = reshape (tok(at(isState)), 1, []);
    rowOf = rowOrd(owner(isState));
    rank = off(isState)(:)' / 2 + 0.5;
    b = sb(R(rowOf));
    pv = parent(paFirst(b) + rank - 1);
    [~, ~, id] = unique ([stateName(:); stateWord(:)]);
    ns = numel (stateName);
    [found, loc] = ismember (pv(:) * (numel (id) + 1) + id(ns + 1:end), ...
                             stateOwner(:) * (numel (id) + 1) + id(1:ns));
    if (! all (found))
      return;
    endif
    sub = loc(:)' - stateFirst(pv);
    col = 1 + accumarray (rowOf(:), (sub .* stride(paFirst(b) + rank - 1))(:), [numel(R) 1])';
    bR = sb(R);
    filled_at = colBase(bR) + col;
    filled = accumarray (filled_at(:), 1, [colBase(end) 1]);
    if (any (filled > 1))
      return;
    endif
    k = repelem (1:numel (R), rc(bR));
    within = (1:numel (k)) - repelem (cumsum ([0, rc(bR)(1:end-1)]), rc(bR));
    table(base(bR(k)) + (col(k) - 1) .* rc(bR(k)) + within) = values(repelem (valueFirst(R), rc(bR)) + within - 1);
  endif
  ## Defaults fill the columns no row gave.
  D = find (isDefault);
  if (! isempty (D))
    bD = sb(D);
    hasDefault = false (1, n);
    hasDefault(bD) = true;
    colBlock = repelem (1:n, q);
    free = find (! filled' & hasDefault(colBlock));
    fb = colBlock(free);
    dOf = zeros (1, n);
    dOf(bD) = D;
    k = repelem (free, rc(fb));
    kb = colBlock(k);
    within = (1:numel (k)) - repelem (cumsum ([0, rc(fb)(1:end-1)]), rc(fb));
    table(base(kb) + (k - colBase(kb) - 1) .* rc(kb) + within) = values(valueFirst(dOf(kb)) + within - 1);
    filled(free) = 1;
  endif
  if (any (nTable == 0 & accumarray (repelem (1:n, q)(:), filled(:) == 0, [n 1])' > 0))
    return;
  endif
  ## Tables: the variable slowest, the last parent fastest.
  Tb = find (isTable);
  if (! isempty (Tb))
    bT = sb(Tb);
    sizes = rc(bT) .* q(bT);
    vb = repelem (bT, sizes);
    rest = (1:sum (sizes)) - repelem (cumsum ([0, sizes(1:end-1)]), sizes) - 1;
    position = rest;
    colOff = zeros (size (rest));
    for j = 1:max ([np(bT), 0])
      with = np(vb) >= j;
      pos = paFirst(vb(with)) + np(vb(with)) - j;
      a = mod (rest(with), rp(pos));
      rest(with) = (rest(with) - a) ./ rp(pos);
      colOff(with) += a .* stride(pos);
    endfor
    table(base(vb) + rest + colOff .* rc(vb) + 1) = values(repelem (valueFirst(Tb), sizes) + position);
  endif

  ## The checks and the rounding of the reading token by token, a group of tables of r states
  ## at a time.
  if (any (! (table >= 0 & table <= 1)))
    return;
  endif
  for rr = unique (rc)
    blocksOf = find (rc == rr);
    idx = repelem (base(blocksOf), rr * q(blocksOf)) + (1:rr * sum (q(blocksOf))) ...
          - repelem (cumsum ([0, rr * q(blocksOf)(1:end-1)]), rr * q(blocksOf));
    t = reshape (table(idx), rr, []);
    total = sum (t, 1);
    if (any (abs (total - 1) > 1e-3))
      return;
    endif
    off1 = abs (total - 1) > rr * eps;
    t(:, off1) = t(:, off1) ./ total(:, off1);
    table(idx) = t(:);
  endfor

  dag = false (n);
  dag(sub2ind ([n n], parent, child(blockOfParent))) = true;
  if (! isempty (dagk.find_cycle (dag)))
    return;
  endif
  cpt = cell (1, n);
  pieces = mat2cell (table, rc .* q, 1);
  for b = 1:n
    pa = parent(paFirst(b):paFirst(b + 1) - 1);
    t = reshape (pieces{b}, [rc(b), rp(paFirst(b):paFirst(b + 1) - 1), 1]);
    if (any (diff (pa) < 0))
      [~, order] = sort (pa);
      t = permute (t, [1, 1 + order, np(b) + 2]);
    endif
    cpt{child(b)} = t;
  endfor
  states = mat2cell (stateName(:)', 1, r);
  [names, states] = with_labels (names, states, ln(hStart(V)), labelLine, label, stateLabels);
  net = struct ("names", {names}, "states", {states}, "dag", dag, "cpt", {cpt});
endfunction

## The tokens of spans of tokens, start(k) and len(k) tokens on: at (their indices), off (0 for
## the first of a span) and owner (k), all as rows.
function [at, off, owner] = spans (start, len)
  owner = repelem (1:numel (len), len);
  off = (1:numel (owner)) - repelem (cumsum ([0, len(1:end-1)]), len) - 1;
  at = start(owner) + off;
endfunction

## One pass over the tokens.  Variables are kept as declared; probability blocks keep their raw
## entries so that they may come before the variables they name.
function [vars, blocks] = parse (tok, ln, punct)
  nt = numel (tok);
  ## Every closing brace, for the end of a probability block without a search from each block.
  braceClose = find (punct == "}");
  vars = struct ("name", {}, "states", {}, "line", {}, "label", {}, "stateLabels", {},
                 "labelLine", {});
  blocks = struct ("child", {}, "parents", {}, "entries", {}, "line", {}, "rows", {});
  k = 1;
  while (k <= nt)
    if (punct(k))
      bad (k, "a keyword (variable, probability, network)");
    endif
    switch (tok{k})
      case "network"
        [~, k] = word (k + 1, "the network name");
        k = skip_block (k);
      case "variable"
        v.line = ln(k);
        v.label = [];
        v.stateLabels = [];
        v.labelLine = [0 0];
        [v.name, k] = word (k + 1, "a variable name");
        k = expect (k, "{");
        v.states = [];
        while (! is (k, "}"))
          switch (word (k, "type, property or }"))
            case "type"
              if (! isempty (v.states))
                dagk.fail ("read_bif", "malformed", "line %d: variable '%s' has two types", ln(k), v.name);
              endif
              [v.states, k] = var_type (k + 1, v.name);
            case "property"
              [v, k] = variable_property (v, k + 1);
            otherwise
              bad (k, "type, property or }");
          endswitch
        endwhile
        if (isempty (v.states))
          dagk.fail ("read_bif", "malformed", "line %d: variable '%s' has no type", v.line, v.name);
        endif
        vars(end+1) = v;
        k = k + 1;
      case "probability"
        b.line = ln(k);
        k = expect (k + 1, "(");
        [b.child, k] = word (k, "a variable name");
        b.parents = {};
        if (is (k, "|"))
          k = k + 1;
          while (! is (k, ")"))
            [b.parents{end+1}, k] = word (k, "a parent name");
            if (is (k, ","))
              k = k + 1;
            endif
          endwhile
          if (isempty (b.parents))
            dagk.fail ("read_bif", "malformed", "line %d: no parent after |", ln(k - 1));
          endif
        endif
        k = expect (k, ")");
        k = expect (k, "{");
        b.entries = struct ("kind", {}, "states", {}, "values", {}, "line", {});
        [b.rows, k] = rows_at_once (k, numel (b.parents));
        while (! is (k, "}"))
          e.line = ln(min (k, nt));
          e.states = {};
          if (is (k, "("))
            e.kind = "row";
            k = k + 1;
            while (! is (k, ")"))
              [e.states{end+1}, k] = word (k, "a state name");
              if (is (k, ","))
                k = k + 1;
              endif
            endwhile
            [e.values, k] = numbers (k + 1);
          else
            e.kind = word (k, "table, default, property, ( or }");
            switch (e.kind)
              case {"table", "default"}
                [e.values, k] = numbers (k + 1);
              case "property"
                k = skip_to_semicolon (k + 1);
                continue;
              otherwise
                bad (k, "table, default, property, ( or }");
            endswitch
          endif
          b.entries(end+1) = e;
        endwhile
        blocks(end+1) = b;
        k = k + 1;
      case "property"
        k = skip_to_semicolon (k + 1);
      otherwise
        bad (k, "a keyword (variable, probability, network)");
    endswitch
  endwhile

  ## Nested functions: they read tok, ln, punct and nt of parse itself.
  function yes = is (k, p)
    if (k > nt)
      dagk.fail ("read_bif", "malformed", "line %d: the file ends before '%s'", ln(nt), p);
    endif
    yes = punct(k) == p;
  endfunction

  function k = expect (k, p)
    if (! is (k, p))
      bad (k, ["'" p "'"]);
    endif
    k = k + 1;
  endfunction

  function [w, k] = word (k, what)
    if (k > nt)
      dagk.fail ("read_bif", "malformed", "line %d: the file ends where %s should be", ln(nt), what);
    endif
    if (punct(k))
      bad (k, what);
    endif
    w = tok{k};
    k = k + 1;
  endfunction

  function bad (k, what)
    if (k > nt)
      dagk.fail ("read_bif", "malformed", "line %d: the file ends where %s should be", ln(nt), what);
    endif
    dagk.fail ("read_bif", "malformed", "line %d: found '%s' where %s should be", ln(k), tok{k}, what);
  endfunction

  function k = skip_to_semicolon (k)
    while (! is (k, ";"))
      k = k + 1;
    endwhile
    k = k + 1;
  endfunction

  ## A property of a variable: the names write_bif keeps (see files.bif_names), read over others.
  function [v, k] = variable_property (v, k)
    keys = files.bif_names ("keys");
    key = find (strcmp (tok{min (k, nt)}, keys) & ! punct(min (k, nt)));
    if (isempty (key))
      k = skip_to_semicolon (k);
      return;
    endif
    line = ln(k);
    if (v.labelLine(key))
      dagk.fail ("read_bif", "twice", "line %d: a second %s of '%s'", line, keys{key}, v.name);
    endif
    [w, k] = word (k + 1, "=");
    if (! strcmp (w, "="))
      bad (k - 1, "=");
    endif
    values = {};
    while (true)
      [values{end+1}, k] = word (k, "a quoted name");
      if (is (k, ";"))
        break;
      endif
      k = expect (k, ",");
    endwhile
    k = k + 1;
    if (key == 1)
      if (numel (values) != 1)
        dagk.fail ("read_bif", "malformed", "line %d: %s of '%s' holds %d names, not one", line,
                   keys{1}, v.name, numel (values));
      endif
      v.label = values{1};
    else
      v.stateLabels = values;
    endif
    v.labelLine(key) = line;
  endfunction

  function k = skip_block (k)
    if (! is (k, "{"))
      bad (k, "'{'");
    endif
    from = k;
    depth = 0;
    while (true)
      if (k > nt)
        dagk.fail ("read_bif", "malformed", "line %d: the block opened here is not closed", ln(from));
      endif
      if (punct(k))
        depth += (punct(k) == "{") - (punct(k) == "}");
      endif
      k = k + 1;
      if (depth == 0)
        break;
      endif
    endwhile
  endfunction

  function [states, k] = var_type (k, name)
    [w, k] = word (k, "discrete");
    if (! strcmp (w, "discrete"))
      dagk.fail ("read_bif", "malformed", "line %d: variable '%s' is of type '%s'; only discrete is read", ...
             ln(k - 1), name, w);
    endif
    k = expect (k, "[");
    [w, k] = word (k, "the number of states");
    r = str2double (w);
    if (! (r >= 1 && r == fix (r)))
      dagk.fail ("read_bif", "malformed", "line %d: '%s' is not a number of states", ln(k - 1), w);
    endif
    k = expect (k, "]");
    k = expect (k, "{");
    from = k;
    states = {};
    while (! is (k, "}"))
      [states{end+1}, k] = word (k, "a state name");
      if (is (k, ","))
        k = k + 1;
      endif
    endwhile
    k = expect (k + 1, ";");
    if (numel (states) != r)
      dagk.fail ("read_bif", "malformed", "line %d: variable '%s' declares %d states and names %d", ...
             ln(from), name, r, numel (states));
    endif
    if (numel (unique (states)) != r)
      dagk.fail ("read_bif", "malformed", "line %d: variable '%s' names a state twice", ln(from), name);
    endif
  endfunction

  function [v, k] = numbers (k)
    from = k;
    while (! is (k, ";"))
      k = k + 1;
    endwhile
    w = tok(from:k-1);
    w = w(! punct(from:k-1));
    v = real_numbers (w, ln(from));
    k = k + 1;
  endfunction

  ## The lines "(s1, ..., s_np) v1, ..., v_r;" at the start of a probability block, all at once:
  ## rows.states (np x m cell), rows.values (r x m), rows.line (1 x m), and the token after them.
  ## Only a run of lines of one layout is taken here (commas optional, as below); anything else,
  ## and every error, is left to the token by token reading that follows.
  function [rows, k] = rows_at_once (k, np)
    rows = struct ("states", {cell(np, 0)}, "values", zeros (0, 0), "line", zeros (1, 0));
    next = lookup (braceClose, k - 1) + 1;
    closeAt = braceClose(next(next <= numel (braceClose)));
    if (np == 0 || isempty (closeAt) || ! is (k, "("))
      return;
    endif
    body = k:closeAt - 1;
    body = body(punct(body) != ",");
    isSemi = punct(body) == ";";
    ends = find (isSemi);
    if (isempty (ends))
      return;
    endif
    L = ends(1) - 1;              # tokens of the first line: ( states ) values
    r = L - np - 2;
    if (r < 1)
      return;
    endif
    ## The run of lines of that layout: each L tokens and a ';', '(' first and ')' after the
    ## states, no other punctuation.
    m = 0;
    nLines = min (numel (ends), floor (numel (body) / (L + 1)));
    if (nLines >= 1)
      starts = 1 + (0:nLines - 1) * (L + 1);
      fits = ends(1:nLines) == starts + L;
      nLines = find ([! fits, true], 1) - 1;
      starts = starts(1:nLines);
      at = reshape (body(bsxfun (@plus, starts(:)', (0:L)')), L + 1, nLines);
      p = punct(at) != 0;
      layout = false (L + 1, 1);
      layout([1, np + 2, L + 1]) = true;
      good = all (p == layout, 1) & punct(at(1, :)) == "(" & punct(at(np + 2, :)) == ")";
      m = find ([! good, true], 1) - 1;
    endif
    if (m == 0)
      return;
    endif
    at = at(:, 1:m);
    rows.states = reshape (tok(at(2:np + 1, :)), np, m);
    rows.line = reshape (ln(at(1, :)), 1, m);
    w = tok(at(np + 3:L, :));
    rows.values = reshape (real_numbers (w(:), rows.line(1 + floor ((0:numel (w) - 1) / r))), r, m);
    k = at(end, end) + 1;
  endfunction
endfunction

function net = assemble (vars, blocks)
  n = numel (vars);
  names = {vars.name};
  if (n == 0)
    dagk.fail ("read_bif", "malformed", "the file declares no variable");
  endif
  [u, first] = unique (names, "first");
  if (numel (u) != n)
    twice = setdiff (1:n, first);
    dagk.fail ("read_bif", "malformed", "line %d: variable '%s' is declared twice", vars(twice(1)).line, ...
           names{twice(1)});
  endif
  states = {vars.states};
  arity = cellfun ("numel", states);
  ## Every block's child and parents looked up at once (0: not declared).
  [~, childOf] = ismember ({blocks.child}, names);
  parentCount = cellfun ("numel", {blocks.parents});
  [~, parentOf] = ismember ([blocks.parents], names);
  parentFrom = cumsum ([0, parentCount]);
  dag = false (n);
  cpt = cell (1, n);
  blockOf = zeros (1, n);
  for b = 1:numel (blocks)
    B = blocks(b);
    child = childOf(b);
    if (child == 0)
      child = [];
    endif
    if (isempty (child))
      dagk.fail ("read_bif", "malformed", "line %d: probability of '%s', which is not a declared variable", ...
             B.line, B.child);
    endif
    if (blockOf(child))
      dagk.fail ("read_bif", "malformed", "line %d: a second probability block for '%s'", B.line, B.child);
    endif
    blockOf(child) = b;
    np = numel (B.parents);
    pa = zeros (1, np);
    for p = 1:np
      found = parentOf(parentFrom(b) + p);
      if (found == 0)
        found = [];
      endif
      if (isempty (found))
        dagk.fail ("read_bif", "malformed", "line %d: parent '%s' of '%s' is not a declared variable", ...
               B.line, B.parents{p}, B.child);
      endif
      pa(p) = found;
    endfor
    if (numel (unique ([pa child])) != np + 1)
      dagk.fail ("read_bif", "malformed", "line %d: the parents of '%s' repeat a variable or include it", ...
             B.line, B.child);
    endif
    r = arity(child);
    rp = arity(pa);
    q = dagk.table_columns ("read_bif", B.child, r, rp, B.line);
    table = NaN (r, q);
    entryLine = zeros (1, q);
    defaultValues = [];
    defaultLine = 0;
    if (! isempty (B.rows.line))
      [table, entryLine] = put_rows (B, table, entryLine, states, names, pa, rp);
    endif
    for e = B.entries
      if (strcmp (e.kind, "property"))
        continue;
      endif
      switch (e.kind)
        case "table"
          if (any (entryLine))
            dagk.fail ("read_bif", "twice", "line %d: a second table for '%s' (or a table after its rows)",
                       e.line, B.child);
          endif
          if (numel (e.values) != r * q)
            dagk.fail ("read_bif", "malformed", "line %d: the table of '%s' holds %d values, not %d", ...
                   e.line, B.child, numel (e.values), r * q);
          endif
          ## Variable slowest, last parent fastest: the reversed dimensions in Octave's order.
          t = reshape (e.values, [fliplr(rp), r, 1]);
          t = permute (t, [np+1, np:-1:1, np+2]);
          table = reshape (t, r, q);
          entryLine(:) = e.line;
        case "default"
          if (defaultLine)
            dagk.fail ("read_bif", "twice", "line %d: a second default line for '%s' (the first is on line %d)",
                       e.line, B.child, defaultLine);
          endif
          check_count (e, r, B.child);
          defaultValues = e.values(:);
          defaultLine = e.line;
        case "row"
          if (numel (e.states) != np)
            dagk.fail ("read_bif", "malformed", "line %d: %d states given for the %d parents of '%s'", ...
                   e.line, numel (e.states), np, B.child);
          endif
          check_count (e, r, B.child);
          sub = zeros (1, np);
          for p = 1:np
            s = find (strcmp (states{pa(p)}, e.states{p}));
            if (isempty (s))
              dagk.fail ("read_bif", "malformed", "line %d: '%s' is not a state of '%s'", e.line, ...
                     e.states{p}, names{pa(p)});
            endif
            sub(p) = s;
          endfor
          col = dagk.config_index (sub, rp);
          if (entryLine(col))
            dagk.fail ("read_bif", "malformed", "line %d: parent configuration (%s) of '%s' given twice", ...
                   e.line, strjoin (e.states, ", "), B.child);
          endif
          table(:, col) = e.values(:);
          entryLine(col) = e.line;
      endswitch
    endfor
    missing = find (! entryLine, 1);
    if (! isempty (missing))
      if (isempty (defaultValues))
        sub = cell (1, max (np, 1));
        [sub{:}] = ind2sub ([rp, 1], missing);
        config = arrayfun (@(p) states{pa(p)}{sub{p}}, 1:np, "uniformoutput", false);
        dagk.fail ("read_bif", "malformed", "line %d: the table of '%s' has no entry for (%s)", B.line, ...
               B.child, strjoin (config, ", "));
      endif
      free = ! entryLine;
      table(:, free) = repmat (defaultValues, 1, nnz (free));
      entryLine(free) = defaultLine;
    endif
    if (any (table(:) < 0 | table(:) > 1))
      [~, col] = find (table < 0 | table > 1, 1);
      dagk.fail ("read_bif", "malformed", "line %d: a value of '%s' is not a probability", entryLine(col), B.child);
    endif
    total = sum (table, 1);
    off = find (abs (total - 1) > 1e-3, 1);
    if (! isempty (off))
      dagk.fail ("read_bif", "malformed", "line %d: the probabilities of '%s' sum to %.6g, not 1", ...
             entryLine(off), B.child, total(off));
    endif
    ## A distribution that sums to 1 within the rounding of its own sum is kept as it stands,
    ## so that a table written with enough digits reads back as the same bits; one that files
    ## rounded more coarsely is divided by its sum.
    off = abs (total - 1) > r * eps;
    table(:, off) = table(:, off) ./ total(:, off);
    [spa, order] = sort (pa);
    t = reshape (table, [r, rp, 1]);
    cpt{child} = permute (t, [1, 1 + order, np + 2]);
    dag(spa, child) = true;
  endfor
  without = find (! blockOf, 1);
  if (! isempty (without))
    dagk.fail ("read_bif", "malformed", "line %d: variable '%s' has no probability block", vars(without).line, ...
           names{without});
  endif
  [cycle, ~, text] = dagk.find_cycle (dag, names);
  if (! isempty (cycle))
    cyc = cycle(1);
    dagk.fail ("read_bif", "cycle", "line %d: the network has a cycle through '%s': %s",
               blocks(blockOf(cyc)).line, names{cyc}, text);
  endif
  lines = reshape ([vars.labelLine], 2, n);
  [names, states] = with_labels (names, states, [vars.line], lines, {vars.label}, {vars.stateLabels});
  net = struct ("names", {names}, "states", {states}, "dag", dag, "cpt", {cpt});
endfunction

## The names and states of the variables as write_bif kept them in property lines (see
## files.bif_names): labelLine(1, i) and (2, i) are the lines of variable i's properties (0:
## none), label{i} and stateLabels{i} their values. Refused: a value that is no label, a count
## of state names that is not the variable's, and names that then repeat.
function [names, states] = with_labels (names, states, varLine, labelLine, label, stateLabels)
  keys = files.bif_names ("keys");
  has = labelLine(1, :) > 0;
  if (any (has))
    [text, bad] = files.bif_names ("decode", label(has));
    bad |= cellfun ("isempty", text);
    if (any (bad))
      at = find (has)(find (bad, 1));
      dagk.fail ("read_bif", "malformed", "line %d: %s '%s' of '%s' is no name (%%XX takes two hex digits)",
                 labelLine(1, at), keys{1}, label{at}, names{at});
    endif
    names(has) = text;
  endif
  has = find (labelLine(2, :) > 0);
  if (! isempty (has))
    given = cellfun ("numel", stateLabels(has));
    wrong = find (given != cellfun ("numel", states(has)), 1);
    if (! isempty (wrong))
      at = has(wrong);
      dagk.fail ("read_bif", "malformed", "line %d: %s of '%s' names %d states, not %d", labelLine(2, at),
                 keys{2}, names{at}, given(wrong), numel (states{at}));
    endif
    flat = [stateLabels{has}];
    [text, bad] = files.bif_names ("decode", flat);
    owner = repelem (has, given);
    bad |= cellfun ("isempty", text);
    if (any (bad))
      at = owner(find (bad, 1));
      dagk.fail ("read_bif", "malformed", "line %d: %s of '%s' holds '%s', no name (%%XX takes two hex digits)",
                 labelLine(2, at), keys{2}, names{at}, flat{find (bad, 1)});
    endif
    [~, ~, id] = unique (text);
    [~, firstOf] = unique (owner(:) * (numel (text) + 1) + id(:), "first");
    again = setdiff (1:numel (text), firstOf);
    if (! isempty (again))
      at = owner(again(1));
      dagk.fail ("read_bif", "twice", "line %d: %s of '%s' names %s twice", labelLine(2, at), keys{2},
                 names{at}, dagk.value_text (text{again(1)}));
    endif
    states(has) = mat2cell (text, 1, given);
  endif
  if (any (labelLine(:)))
    [~, firstOf, group] = unique (names, "first");
    again = setdiff (1:numel (names), firstOf);
    if (! isempty (again))
      at = again(1);
      dagk.fail ("read_bif", "twice", "line %d: variable '%s' and the variable of line %d are both named %s",
                 varLine(at), names{at}, varLine(firstOf(group(at))), dagk.value_text (names{at}));
    endif
  endif
endfunction

## The numbers of a probability block, refused with the line of the first that is not a real
## number (NaN, text, a complex value such as 0.3+1e-4i).
function v = real_numbers (w, line)
  v = str2double (w);
  bad = find (isnan (v), 1);
  if (! isempty (bad))
    dagk.fail ("read_bif", "not_a_number", "line %d: '%s' is not a number",
               line(min (bad, numel (line))), w{bad});
  endif
  bad = find (imag (v) != 0, 1);
  if (! isempty (bad))
    dagk.fail ("read_bif", "not_a_number", "line %d: '%s' is not a real number",
               line(min (bad, numel (line))), w{bad});
  endif
  v = real (v);
endfunction

function check_count (e, r, child)
  if (numel (e.values) != r)
    dagk.fail ("read_bif", "malformed", "line %d: %d values given for the %d states of '%s'", e.line, ...
           numel (e.values), r, child);
  endif
endfunction

## The rows read at once (see rows_at_once) put in their columns: each parent's state names
## looked up together, then the same checks as for a row read alone.
function [table, entryLine] = put_rows (B, table, entryLine, states, names, pa, rp)
  R = B.rows;
  np = numel (pa);
  r = rows (table);
  if (rows (R.values) != r)
    dagk.fail ("read_bif", "count", "line %d: %d values given for the %d states of '%s'", R.line(1),
               rows (R.values), r, B.child);
  endif
  sub = zeros (columns (R.values), np);
  for p = 1:np
    [found, sub(:, p)] = ismember (R.states(p, :), states{pa(p)});
    if (! all (found))
      c = find (! found, 1);
      dagk.fail ("read_bif", "unknown_state", "line %d: '%s' is not a state of '%s'", R.line(c),
                 R.states{p, c}, names{pa(p)});
    endif
  endfor
  col = dagk.config_index (sub, rp);
  [sorted, order] = sort (col);
  again = find (diff (sorted) == 0, 1);
  if (! isempty (again))
    c = max (order(again), order(again + 1));
    dagk.fail ("read_bif", "twice", "line %d: parent configuration (%s) of '%s' given twice", R.line(c),
               strjoin (R.states(:, c)', ", "), B.child);
  endif
  table(:, col) = R.values;
  entryLine(col) = R.line;
endfunction

%!function net = bif_of (text)
%!  file = [tempname() ".bif"];
%!  fid = fopen (file, "w");
%!  fwrite (fid, text);
%!  fclose (fid);
%!  unwind_protect
%!    net = read_bif (file);
%!  unwind_protect_cleanup
%!    delete (file);
%!  end_unwind_protect
%!endfunction
%!shared head
%! head = "variable a { type discrete [ 2 ] { y, n }; }\nvariable b { type discrete [ 2 ] { y, n }; }\n";
%!test
%! net = bif_of ([head "probability ( a ) { table 0.2, 0.8; }\nprobability ( b | a ) { (n) 0.4, 0.6; default 0.9, 0.1; }\n"]);
%! assert (net.names, {"a", "b"});
%! assert (net.dag, logical ([0 1; 0 0]));
%! assert (net.cpt, {[0.2; 0.8], [0.9 0.4; 0.1 0.6]});
%!error <read_bif: line 4: the table of 'b' has no entry for \(n\)> bif_of ([head "probability ( a ) { table 0.5, 0.5; }\nprobability ( b | a ) { (y) 0.5, 0.5; }\n"])
%!error <read_bif: line 4: a second table for 'a'> bif_of ([head "probability ( a ) { table 0.5, 0.5;\n table 0.5, 0.5; }\nprobability ( b ) { table 1, 0; }\n"])
%!error <read_bif: line 3: '0.3\+1e-4i' is not a real number> bif_of ([head "probability ( a ) { table 0.3+1e-4i, 0.7; }\n"])
%!error <read_bif: line 3: the network has a cycle through 'a': a -. b -. a> bif_of ([head "probability ( a | b ) { (y) 0.5, 0.5; (n) 1, 0; }\nprobability ( b | a ) { (y) 0.5, 0.5; (n) 1, 0; }\n"])
%!error <read_bif: '/dev/zero' is not a regular file> read_bif ("/dev/zero")

%!demo
%! ## A two-variable network written to a scratch file and read back.
%! file = [tempname() ".bif"];
%! fid = fopen (file, "w");
%! fputs (fid, ["variable rain { type discrete [ 2 ] { yes, no }; }\n", ...
%!              "variable grass { type discrete [ 2 ] { wet, dry }; }\n", ...
%!              "probability ( rain ) { table 0.2, 0.8; }\n", ...
%!              "probability ( grass | rain ) { (yes) 0.9, 0.1; (no) 0.2, 0.8; }\n"]);
%! fclose (fid);
%! net = read_bif (file)
%! net.cpt{2}
%! delete (file);
