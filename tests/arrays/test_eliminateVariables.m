## eliminateVariables: its answers against enumeration on a chain with a collider, the joint
## order of several targets, and every refusal with its identifier.

%!shared tables, dag
%! ## 1 -> 3 <- 2 (2 has three states), 3 -> 4.
%! tables = {[0.3; 0.7], [0.2; 0.5; 0.3], reshape([0.9 0.1 0.6 0.4 0.5 0.5 0.2 0.8 0.1 0.9 0 1], 2, 2, 3), [0.75 0.1; 0.25 0.9]};
%! dag = [0 0 1 0; 0 0 1 0; 0 0 0 1; 0 0 0 0];

%!test
%! want = zeros (2, 3);               # P(x1, x2, x4 = 2), x3 summed out
%! for a = 1:2
%!   for b = 1:3
%!     for c = 1:2
%!       want(a, b) += tables{1}(a) * tables{2}(b) * tables{3}(c, a, b) * tables{4}(2, c);
%!     endfor
%!   endfor
%! endfor
%! [j, lp] = eliminateVariables (tables, dag, [NaN NaN NaN 2], [2 1]);
%! assert (size (j), [6 1]);
%! assert (j, want(:) / sum (want(:)), 1e-15);
%! assert (lp, log (sum (want(:))), 1e-14);
%! ## Logical graph and a single output.
%! assert (eliminateVariables (tables, logical (dag), [1 NaN NaN NaN], 2), tables{2}, 1e-15);

%!test
%! ## Impossible evidence: log -Inf and a zero table.
%! [j, lp] = eliminateVariables (tables, dag, [2 3 1 NaN], 4);
%! assert (lp, -Inf);
%! assert (j, [0; 0]);

%!function refused (id, varargin)
%!  try
%!    [~, ~] = eliminateVariables (varargin{:});
%!  catch err
%!    assert (err.identifier, ["dagkernels:eliminateVariables:" id]);
%!    return;
%!  end_try_catch
%!  error ("not refused: %s", id);
%!endfunction

%!test
%! ev = NaN (1, 4);
%! refused ("class", {}, [], [], 1);
%! refused ("size", tables(1:3), dag, ev, 1);
%! refused ("class", [tables(1:3), {single(tables{4})}], dag, ev, 1);
%! refused ("size", [tables(1:3), {tables{4}(:, 1)}], dag, ev, 1);
%! refused ("value", [tables(1:3), {[0.5 1.2; 0.5 -0.2]}], dag, ev, 1);
%! refused ("value", [tables(1:3), {[0.5 0.2; 0.4 0.8]}], dag, ev, 1);
%! refused ("value", tables, dag + 2 * eye (4), ev, 1);
%! refused ("cycle", tables, dag + eye (4), ev, 1);
%! cyc = dag; cyc(4, 1) = 1;
%! refused ("size", tables, cyc, ev, 1);
%! t2 = tables; t2{1} = repmat ([0.3; 0.7], 1, 2);
%! refused ("cycle", t2, cyc, ev, 1);
%! refused ("size", tables, dag, [1 2 3], 1);
%! refused ("value", tables, dag, [NaN 4 NaN NaN], 1);
%! refused ("value", tables, dag, [NaN 1.5 NaN NaN], 1);
%! refused ("size", tables, dag, ev, []);
%! refused ("value", tables, dag, ev, 5);
%! refused ("value", tables, dag, ev, [1 1]);
%! refused ("value", tables, dag, [1 NaN NaN NaN], 1);
%! refused ("nargin", tables, dag, ev);
%! refused ("complex", tables, complex (dag), ev, 1);
%! refused ("complex", tables, dag, complex (ev, 1), 1);
%! k = 14;
%! [a, b] = find (triu (true (k), 1));
%! n = k + numel (a);
%! big = false (n);
%! big(sub2ind ([n n], [a; b], [k+1:n, k+1:n]')) = true;
%! bigTables = [repmat({ones(4, 1) / 4}, 1, k), repmat({repmat([0.3; 0.7], [1 4 4])}, 1, numel (a))];
%! refused ("toolarge", bigTables, big, [NaN(1, k), ones(1, numel (a))], 1);
%!error <Usage: \[joint, logp\] = eliminateVariables> eliminateVariables (tables, dag, NaN (1, 4))
%!error id=dagkernels:eliminateVariables:nargout [a, b, c] = eliminateVariables (tables, dag, NaN (1, 4), 1)
