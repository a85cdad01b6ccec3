// Findings of the parse and round-trip fuzzing harnesses (fuzz/), replayed
// through the harnesses' own checks (fuzz/checks.h).
//
// Round trip: in each syntax mode, a text that parses prints as a text that
// reads back as a value printing the same. Each row gives the text, a mode
// (the one in which the harness found it, and others where the fix shows)
// and what the text prints as there.
//
// Parse: texts whose reading or printing once ran out of time or memory;
// each row gives the mode and the printed value, which must now come at once.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "arith/equal.h"
#include "fuzz/checks.h"
#include "units/unit_notation.h"

namespace zarn {
namespace {

struct round_trip_row {
  const char* text;
  int mode;
  const char* printed;  // print(parse(text)) in that mode
};

const round_trip_row round_trip_rows[] = {
    // The calculator writes an update as the store arrow it reads back as
    // (x:=x+1 read back as a store that printed x+1 => x).
    {"x++", 3, "x+1 => x"},
    {"y+=1", 3, "y+1 => y"},
    {"quote(a/=2)", 3, "quote(a/2 => a)"},
    // An update of anything but a name keeps the command's name: written
    // out, the target would be named twice (increment(3) printed 3:=3+1,
    // read back as a store; a[1]++ as a[1]:=a[1]+1).
    {"increment(3)", 3, "increment(3)"},
    {"increment(3)", 1, "increment(3)"},
    {"a[1]++", 1, "increment(a[1])"},
    {"a[1]++", 0, "a[1]++"},
    {"1+a+c/=s", 3, "1+a+(c/s => c)"},
    // A lone multcrement or divcrement writes its amount: x** and x// do
    // not read as updates (** is a power, // starts a comment).
    {"x:=6; multcrement(x); divcrement(x)", 0, "(x:=6),x*=1,x/=1"},
    // The store arrow takes a name only: other targets print with ":=",
    // which the calculator reads too (2 => 5 and 3 => pi did not parse).
    {"5:=2", 3, "5:=2"},
    {"pi:=3", 3, "pi:=3"},
    {"infinity:=2", 3, "infinity:=2"},
    {"\"s\":=2", 3, "\"s\":=2"},
    {"[a,b]:=5", 3, "[a,b]:=5"},
    {"a[1]:=2", 3, "2 => a[1]"},
    // Updates in a list of commands are grouped as stores are, outside the
    // own syntax ((x:=5),x:=x+2 did not read back; the calculator's arrow
    // read back grouped).
    {"x:=5; x+=2; x++; x", 1, "(x:=5),(x:=x+2),(x:=x+1),x"},
    {"x:=6; x-=2", 3, "6;(x-2 => x) => x"},
    // A hidden command ends with its colon in the Maple and MuPAD syntaxes:
    // no comma after it (m:,hy).
    {"m:hy", 1, "m:hy"},
    {"m:hy", 2, "m:hy"},
    {"3*4:5", 1, "3*4:5"},
    // The calculator's percent sign is followed by a blank: %) is a token.
    {"q%<5", 3, "(q% )<5"},
    // A power of three operands keeps the command's name (1^2^3 read back
    // as 1^(2^3)).
    {"pow(1,2,3)", 0, "pow(1,2,3)"},
    // A local block without declarations prints as the plain block it
    // reads back as ({ local ; ...} did not read).
    {"proc(k) begin k end_proc", 0, " (k)->{ \n  k;  \n}"},
    // Quoted infix words without their blanks (' && ' did not read).
    {"'and'", 0, "'&&'"},
    {"_range", 0, "'..'"},
    {"quot||'||'", 0, "(quot || '||')"},
    // A string index is a table key: outside the own syntax it is not
    // shifted by one when read nor when printed (u["k"] printed u["k1"]).
    {"u[\"k\"]:=2; u[\"k\"]", 1, "(u[\"k\"]:=2),u[\"k\"]"},
    {"u[\"k\",2]", 3, "u[\"k\",2]"},
    // A remainder, a sequence $ or a substitution | as a factor, a term or
    // an element of a list is grouped (3 % 5*4 % 5 did not read;
    // x+1$q read back as (x+1)$q; (x^2)|(x=3),x as (x^2)|(x=3,x)).
    {"(3%5)*(4%5)", 0, "(3 % 5)*(4 % 5)"},
    {"a*(b mod c)", 0, "a*(b % c)"},
    {"+(x,1$q)", 1, "x+(1$q)"},
    {"x^2 | x=3; x", 0, "((x^2)|(x=3)),x"},
    // -1/x (the inverse form) reads back as the quotient (-1)/x: the same
    // reading, compared without the grouping of the negative operand.
    {"inv(-2)", 0, "-1/2"},
    {"inv(-x)==-1/x", 0, "((-1/x)==((-1)/x))"},
    // Braces read as a list in the calculator syntax: a set prints with its
    // name there ({1,2} read back as the list [1,2], and as the only
    // argument of a call as two arguments).
    {"set[1,2,2]", 3, "set[1,2,2]"},
    {"set[]", 3, "%{ %}"},
    {"map(set[1, 2, 3], f)", 3, "map(set[1,2,3],f)"},
    {"round(set[1.6,-2.5])", 3, "round(set[1.6,-2.5])"},
    {"set[1,2]", 1, "{1,2}"},
    // A sequence with a step prints as the call outside the own syntax: the
    // "in" form reads back only with a name before "in".
    {"$(k, k = 5 .. 1, -2)", 1, "$(k,k=(5 .. 1),-2)"},
    {"$(k, k = 1 .. 2, 0.3)", 2, "$(k,k=(1 .. 2),0.3)"},
    // A sequence or an assignment on the left of an equation is grouped
    // (a$k=1 read back as a$(k=1)).
    {"(a $ k) = 1", 0, "(a$k)=1"},
    {"(x:=1)=2", 0, "(x:=1)=2"},
    // An element-wise operator after a digit is set apart (3.*[1,2] read
    // back as the float 3.0 times [1,2]).
    {"3 .* [1, 2]", 0, "3 .*[1,2]"},
    {"2 .^ x", 0, "2 .^x"},
    // A setting prints as name := value only where the reader takes that
    // back: a setting it knows by name and a number without a sign; other
    // values print as the call. In a list of commands the assignment form
    // is grouped (threads := -3 and integer_format := 16 did not read back,
    // approx_mode := 1,x read as the setting of 1,x).
    {"threads(-3); threads(0); threads(x)", 0, "threads(-3),(threads := 0),threads(x)"},
    {"integer_format(16)", 0, "integer_format(16)"},
    {"epsilon(-1e-8); epsilon(1/1000)", 0, "epsilon(-1e-08),epsilon(1/1000)"},
    {"approx_mode(0.7); Digits:=12; x", 0, "(approx_mode := 0.7),(Digits := 12),x"},
    {"complex_mode(2)", 1, "complex_mode := 2"},
    // The Maple, MuPAD and calculator syntaxes read each branch of an if
    // back as a block: a single instruction prints as that block does.
    {"ifte(x>0,1,2)", 1, "if x>0 then  \n  1 else  \n  2 \nfi "},
    {"ifte(1e-11,1,2)", 2, "if 1e-11 then  \n  1 else  \n  2 \nend_if "},
    {"ifte(x>0,1,2)", 3, "If x>0 Then \n:  1\n:Else \n:  2\n:EndIf "},
    // A test whose else-part is another test prints as one chain: " elif "
    // in the Maple and MuPAD syntaxes, a line "Elseif " in the calculator's
    // (which reads its ElseIf in any case); nested ifs in the own syntax.
    {"if x>1 then a elif x>0 then b else c fi", 1, "if x>1 then  \n  a elif x>0 then  \n  b else  \n  c \nfi "},
    {"if x>1 then a elif x>0 then b else c end_if", 2,
     "if x>1 then  \n  a elif x>0 then  \n  b else  \n  c \nend_if "},
    {"If x>1 Then a Elseif x>0 Then b Else c EndIf", 3,
     "If x>1 Then \n:  a\n:Elseif x>0 Then \n:  b\n:Else \n:  c\n:EndIf "},
    {"If x>1 Then\n:a\n:ElseIf x>0 Then\n:b\n:EndIf", 3, "If x>1 Then \n:  a\n:Elseif x>0 Then \n:  b\n:EndIf "},
    {"if x>1 then a; d elif x>0 then b elif x=0 then e else c fi", 1,
     "if x>1 then  \n  a; \n  d elif x>0 then  \n  b elif x=0 then  \n  e else  \n  c \nfi "},
    {"ifte(x>1,a,ifte(x>0,b,c))", 3, "If x>1 Then \n:  a\n:Elseif x>0 Then \n:  b\n:Else \n:  c\n:EndIf "},
    {"quote(if x>1 then a elif x>0 then b else c fi)", 3,
     "quote(If x>1 Then \n:  a\n:Elseif x>0 Then \n:  b\n:Else \n:  c\n:EndIf )"},
    {"if x>1 then a elif x>0 then b else c fi", 0,
     "if (x>1) { \n    a;  \n  } \n else if (x>0) { \n      b;  \n    } \n   else { \n      c;  \n    }; "},
    // No ";" after a block that ends an if in the own syntax: "};" did not
    // read inside a list of commands or a function's body.
    {"x:=1; if x=1 then 5 else 6 fi; x", 0, "(x:=1),if ((x==1)) { \n    5;  \n  } \n else { \n    6;  \n  },x"},
    {"fact(n):=if n<=1 then 1 else n*fact(n-1) fi; fact(20)", 0,
     "(fact:= (n)->if (n<=1) { \n    1;  \n  } \n else { \n    n*fact(n-1);  \n  }),fact(20)"},
    // An update, or a negated node that binds more loosely than a sum, is
    // grouped as a term (x:=x-2+x:=x*2 and g-21:4 did not read back).
    {"x:=6; decrement(x,2)+ multcrement(x,2)", 1, "(x:=6),(x:=x-2)+(x:=x*2)"},
    {"x-(y++)", 2, "x-(y:=y+1)"},
    {"a-(b:c)", 0, "a-(b:c)"},
    // A function applied to nothing keeps NULL: f() reads as f applied to
    // the empty list.
    {"f(NULL)", 0, "f(NULL)"},
    {"f(NULL)", 2, "f(NULL)"},
    // The operand of a percent sign is grouped (x^-3% read back as
    // x^(-(3%))).
    {"(-2/3)^(-3)%", 3, "(((-2)/3)^-3)% "},
    // So is a sequence: a,e% reads as the sequence of a and e%.
    {"(a,e)%", 3, "(a,exp(1))% "},
    {"(a,b)%", 3, "(a,b)% "},
    // An absolute cell name reads as a $ of a $ of the column: that node
    // prints as the cell does ($A$0 read back printed ($A)$0).
    {"cell([0,26]);cell([0,0])", 0, "$AA$0,$A$0"},
    {"cell([0,0])", 1, "$A$1"},
    // A $ of four operands prints as the call ("error" before).
    {"$(k, (k, 5 .. 1, -2)", 1, "$(k,k,5 .. 1,-2)"},
    {"'$'(k,k,5 .. 1,-2)", 0, "'$'(k,k,5 .. 1,-2)"},
    // The calculator's dialog ends with EndDlog (EndDialog did not read).
    {"inputform(3)", 3, "Dialog \n:  3\n:EndDlog"},
    // The negation of a product led by 0 keeps its parentheses: -0*a reads
    // as (-0)*a, which is 0*a.
    {"proba_epsilon(-0a_epsilon", 0, "proba_epsilon(-(0*a_epsilon))"},
    {"-(0*a)", 3, "-(0*a)"},
    // A written-out update prints the node the reader makes of it, and the
    // update operators of the own syntax group a compound step (x/=b*c read
    // back as (x/=b)*c; x*(b/c) => x as x*b/c => x).
    {"x/=(b*c)", 0, "x/=(b*c)"},
    {"x+=(b+c)", 0, "x+=(b+c)"},
    {"x*=(b/c)", 3, "x*b/c => x"},
    {"x-=(b*c)", 1, "x:=x-b*c"},
    {"when(x>0,KK*=KKK/Kr,undef)", 3, "when(x>0,(KK*KKK/Kr => KK),undef)"},
    // A bare return reads back quoted inside an expression ("return ;*c"
    // did not read).
    {"Return*c", 0, "'return'*c"},
    {"Return*c", 2, "'return'*c"},
    {"Return*c", 3, "Return*c"},
    // A program or a local block ends with "end;" in the Maple and MuPAD
    // syntaxes: the ";" before a closing bracket or a comma is skipped (the
    // program did not read inside a list or a call).
    {"[proc(x) local s; s:=x; s end]", 1, "[proc(x) \n  local s; \n  s:=x;  \n  s;  \n \nend;]"},
    {"h:=proc(x) x+1 end; 2", 2, "(h:=proc(x) \nbegin  \n  x+1;  \n \nend_proc;),2"},
    {"f(proc(x) x end, 2)", 1, "f(proc(x) \n  x;  \n \nend;,2)"},
    // A body starting with a list opens with "begin" in the Maple syntax:
    // proc(n) [1] read as an index of the parameter list.
    {"h(n):=[1,2,3,n+1]", 1, "h:=proc(n) \n  begin \n  [1,2,3,n+1];  \n \nend;"},
    // So does one starting with a formula: after proc(x) the = is an
    // equation's, and =l:i read back as =l, then i.
    {"n()=<=l:i,l", 1, "n:=proc(NULL) \n  begin \n  =l:i,l;  \n \nend;"},
    {"proc() (=l:i,l); end", 1, "proc(NULL) \n  begin \n  =l:i,l;  \n \nend;"},
    // An equation on the right of an equation is grouped (the calculator's
    // store arrow inside it too).
    {"a=(1 => b)=1", 3, "a=((1 => b)=1)"},
    // The calculator's row separator as an element or an argument is
    // grouped: x,a;b reads as (x,a);b.
    {"maple_mode1 = z, [a,k ;-k", 3, "maple_mode1=z,(([a,k]);(-k))"},
    {"f(x,([a];[b]))", 3, "f(x,(([a]);[b]))"},
    // An expression inside << >> is quoted: its text read as separate
    // tokens (<< ar+1 >> read back as << ar '+' 1 >>).
    {"eocvnrt(1/h(n):=n(rpn_func[ar+1", 0, "eocvnrt(1/(h:= (n)->n(<< 'ar+1' >>)))"},
    {"rpn_func[ar+1,exp(1),'x^2']", 1, "<< 'ar+1' 'exp(1)' 'x^2' >>"},
    {"<< IF 1 THEN 2 ELSE 3 END >>", 0, "<< IF 1 THEN 2 ELSE 3 END >>"},
    // A function's body that binds more loosely than the arrow is grouped
    // ((n)->a:b read back as ((n)->a):b).
    {"q(n):=h(n*2)+n(n):+ q(5)", 0, "q:= (n)->((h(n*2)+n(n)):(+(q(5))))"},
    {"(n)->(a|b)", 0, " (n)->(a|b)"},
    // The branches of c? a : b are grouped when they bind more loosely
    // than the ? and the colon: a formula =0 (read back as the formula of
    // 0 : b), a sequence.
    {"odn(n):=when(n=0,=0,evn(n-1))", 0, "odn:= (n)->((n=0)? (=nop(0)) : evn(n-1))"},
    {"akemat(!r, ce, 3, 33?educe, 3, 33, 3'", 0, "akemat(((not(r),ce,3,33)? (educe,3,33,diff(3)) : undef))"},
    // A $ of anything but a name prints as the call ($a+2 read back as
    // ($a)+2).
    {"x:%$a+2", 0, "x:('$'(a+2))"},
    {"x:%$a+2", 1, "x:$(a+2)"},
    {"pcaandrarg($$[$_m$$$i1", 1, "pcaandrarg($($([($(1_m))$($($i1))])))"},
    {"f:=$a", 0, "f:=$a"},
    // The calculator's row separator as a term is grouped.
    {"a+([x];[y])", 3, "a+(([x]);[y])"},
    // A digit after the composition sign is set apart: @0 is a token of
    // its own (1_(minuinus@0) did not read).
    {"_minuinus@-0", 0, "1_(minuinus@ 0)"},
    {"_minuinus@-0", 2, "1_(minuinus@ 0)"},
    // An index holding a unit value or a string is shifted by one as a sum
    // node: unit arithmetic converted 1_kdr - 1 to 1000*_dr - 1 (the bare
    // name _dr reads back as 1_dr), and "x" - 1 is a longer string.
    {"#a3M [_kdr", 3, "#(a3M[1_kdr])"},
    {"a[_kdr]", 1, "a[1_kdr]"},
    {"aj[[1,21,2_kX3]]", 3, "aj[[1,21,2_kX3]]"},
    {"a[s=\"x\"]", 1, "a[s=\"x\"]"},
    // _in is the unit operator and the unit in (a keyword elsewhere): 1_in
    // read as 1 times the quantity 1_in.
    {"a-_in", 0, "a-1_in"},
    {"3_in+_inHg", 0, "3_in+1_inHg"},
    {"-_in", 1, "-(1_in)"},
    // An operand follows the unit operator: 1_[Z] read [ as an index.
    {"_[Z]", 0, "1_[Z]"},
    {"W[[_[Z]]]", 0, "W[[1_[Z]]]"},
    // A breakpoint prints as @ and octal digits (break::8 did not read), a
    // type after :: is grouped when it is longer than one operand.
    {"1234rmmod1%@10", 0, "(1234*rmmod1) % (@10)"},
    {"@0", 0, "@0"},
    {"a::(3*b)", 0, "a::(3*b) "},
    // The negation of a one-element list keeps its brackets (-(x) is the
    // negation of x); a negative number applied to arguments is grouped
    // (-6(x) reads as -(6(x))).
    {"-[x]", 0, "-[x]"},
    {"(-6)(-6)", 0, "(-6)(-6)"},
    // An assignment as the target of a store, an update on the left of an
    // equation: grouped (x:=x-1:=d did not read).
    {"miak--:=di", 1, "(miak:=miak-1):=di"},
    {"miak--:=di", 3, "(miak-1 => miak):=di"},
    {"h+=y=+y", 3, "(h+y => h)=(+(y))"},
    // A sequence as a term or a factor is grouped (1+(a,b) printed 1+a,b);
    // lists in a sum print infix.
    {"$(k, k = 10^20 .. 10^20 )+ 1, 1e-9)", 1, "$((k,k=((10^20) .. (10^20)))+1),1e-09"},
    {"(a,b)+1", 1, "(a,b)+1"},
    {"a-(b,c)", 0, "a-(b,c)"},
    {"(a,b)*2", 1, "(a,b)*2"},
    {"[1,2]+[3,4]", 0, "[1,2]+[3,4]"},
    // A $ of a one-element list keeps its brackets ($(b) is $ of b).
    {"$[[b", 1, "$([[b]])"},
    // A stray byte is a one-character string, an operand as a quoted string
    // is: the = after it is an equation, not a spreadsheet formula's start.
    {"\xa3" "=b", 3, "\"\xa3\"=b"},
    // A negated product prints as a product led by the negated factor
    // does (-f(x)*y, not (-(f(x)))*y; -(a+b)*c).
    {"p$$$0y0,-%U:", 1, "p$($($(0*y0))),-ans(NULL)*U:"},
    {"-(sin(x)*y)", 0, "-sin(x)*y"},
    {"sdgn(-((x^2+1)*(y^2+2)))", 0, "sdgn(-(x^2+1)*(y^2+2))"},
    // An identifier with no character keeps its backquotes.
    {"``", 0, "``"},
    // The quoted % of the own syntax is its infix %, the modular value
    // ('%' read back as irem).
    {"<< 1 2 % >>", 0, "<< 1 2 '%' >>"},
    {"'%'(7,3)", 0, "'%'(7,3)"},
    // A formula =f(x) as a factor or a term is grouped (k*=nop(0) read back
    // as an update).
    {"$(k .. 3(k .=0)", 1, "$(k .. (3(k*(=nop(0)))))"},
    {"x*(=a)", 0, "x*(=nop(a))"},
    // The conversion tag of list prints as list (256 a did not read).
    {"a:=list a^2", 0, "a:=(list a)^2"},
    // An index is shifted by one as a sum node: a list less 1 was a
    // polynomial (poly1[h]).
    {"p[[[[funcplot[lu[[Y[[DOEMD[TIg[[&[[[[h", 1, "p[[[['funcplot'['lu'[[Y[[DOEMD[TIg[[[[[h]]]]]]]]]]]]]]]"},
    {"l[k+1]", 3, "l[k+1]"},
    {"l[[1,2],x]", 1, "l[[1,2],x]"},
    // A negated product led by 0 is grouped as a term too.
    {"(-0m-wr", 0, "-(0*m)-wr"},
    // throw and return take everything after them: grouped before another
    // element.
    {"a:-1;error 1;error b", 0, "a:-1,(throw(1)),throw(b)"},
    // What binds more loosely than = or with it, on its left: grouped.
    {"(a=b)=c", 0, "(a=b)=c"},
    {"(a or b)=c", 1, "(a or b)=c"},
    // A term led by a unary plus is grouped (x++(a) is an update).
    {"x+(+(a)+b)", 0, "x+(+(a)+b)"},
    // A negated formula as a term, a formula of an update, an update as a
    // function's body outside the own syntax: grouped (d-=nop(a) read back
    // as an update, (1)->x:=x+1,2 as a body taking the 2).
    {"d-(=nop(a))", 1, "d-(=nop(a))"},
    {"=(x++)", 1, "=(x:=x+1)"},
    {"x:=[(1)->x++,2]", 1, "x:=[ (1)->(x:=x+1),2]"},
    // et and ou print as the infix words they are read from (et(a,b) did
    // not read).
    {"4.et(x)", 0, "(4.0 et x)"},
    {"a ou b", 1, "a or b"},
    // Between two quoted names an operator sign is set apart: '*' is the
    // quoted product.
    {"H*heugcd*heugcd", 0, "H*'heugcd' * 'heugcd'"},
    {"'sin' - 'cos'", 0, "'sin' - 'cos'"},
    // A sequence as a unit is grouped (1_x+0,x=2 read back as a sequence);
    // a comma node as an operand of the calculator's row separator prints
    // as the list the reader makes of it; an instruction written without
    // parentheses before another element is grouped.
    {"_(x+0,x=2);l", 3, "(1_(x+0,x=2));l"},
    {"SetFold(home); SetFoLd(0);i,n", 3, "SetFold (home;(SetFoLd(0)));[i,n]"},
    {"SetFold(home); SetFoLd(0);i,n", 0, "(SetFold home),SetFoLd(0),i,n"},
    // A breakpoint whose digits are no octal number is numbered by the
    // decimal integer they spell (@19 was break::19.0, which did not read).
    {"@19", 0, "@23"},
    {"12@8901%10", 0, "(12*@21305) % 10"},
    // A unit of a number inside << >> prints as it is written there: quoted,
    // an operator as the unit name did not read ('1_div', '1_@').
    {"<< _div >>", 0, "<< 1_div >>"},
    {"<< _@ >>", 1, "<< 1_'@' >>"},
    {"<< 2_^ 2.5_m >>", 0, "<< 2_'^' 2.5_m >>"},
    // The unit name in is a name only right after the unit operator: inside
    // a grouped unit it keeps backquotes (1_(in(E2)) did not read).
    {"_in(E2", 0, "1_(`in`(E2))"},
    {"1._in[[2]]", 1, "1.0_(`in`[[2]])"},
    {"1_in^2", 0, "1_in^2"},
    // An operand follows x:: : a quote there opens a quoted name, not a
    // derivative (t::'diff' and f::'function_diff' did not read).
    {"t::diff", 0, "t::'diff' "},
    {"f::bloc", 3, "f::'bloc' "},
    {"x::D", 2, "x::'function_diff' "},
    // A one-term sum after x:: is grouped as its term (x::(1020) read back
    // as x::1020).
    {"x::+=[1020]", 0, "x::1020 "},
    {"x::+[a*b]", 0, "x::(a*b) "},
    // A unit written as a formula stays a formula (its = was lost when the
    // unit's names were renamed: 1_((ans(NULL)):i) did not read).
    {"1_=%:i", 1, "1_(=(ans(NULL)):i)"},
    {"_=a:b", 2, "1_(=a:b)"},
    // A unit named by an operator is quoted (0_@@ did not read).
    {"((0_'@@'/(t,((0_Cycl10", 0, "(0_'@@')/(t,0_Cycl10)"},
    {"_'+'", 2, "1_'+'"},
    {"_(_'@@')", 0, "1_(1_'@@')"},
    // A unit name the scanner reads as a keyword keeps backquotes (1_ifte
    // and 1_while did not read).
    {"__if", 0, "1_`ifte`"},
    {"_`while`", 1, "1_`while`"},
    {"_(m*`in`)", 2, "1_(m*`in`)"},
    // A unit that is a one-term sum or a one-element sequence printing as
    // its element is grouped as the element (1_([[[h]]]) read back as the
    // unit [[[h]]], 1_(a) as 1_a).
    {"_&[[[[h", 0, "1_[[[h]]]"},
    {"_(NULL,a)", 1, "1_a"},
    {"_(NULL,a)", 0, "1_(seq[a])"},
    // An index that is a unit value is shown plus 1 as it is (the sum
    // computed with the unit: b[_tor(1__km)+1]).
    {"at(b, _tor(_km))", 1, "b[1_(tor(1_km))+1]"},
    {"_(NULL,(a|b))", 1, "1_(a|b)"},
    // An absolute cell reference is grouped as the $ node its name reads
    // as (x+$A$1 read back as (x+$A)$1, $A$1+x as $A$(1+x)).
    {"x+cell([0,0])", 1, "x+($A$1)"},
    {"cell([0,0])+x", 3, "($A$1)+x"},
    {"x*cell([[0],0])", 1, "x*($A1)"},
    {"cell([0,[0]])=x", 2, "(A$1)=x"},
    {"x+cell([[0],[0]])", 1, "x+A1"},
    // In the own syntax $ binds more tightly than "=": a $ node ending in a
    // count stays unparenthesised on the left of an equation.
    {"cell([1,[0]])=[x]", 0, "A$1=[x]"},
    {"(x$3)=y", 0, "x$3=y"},
    {"(x$k)=1", 0, "(x$k)=1"},
    // Outside the own syntax $ of the empty sequence or of a sequence of
    // one element keeps it ($() did not read, $(x) read as $ of x).
    {"$seq[", 1, "$NULL"},
    {"$$seq[", 3, "$($NULL)"},
    {"$seq[x]", 2, "$(seq[x])"},
    // A spreadsheet prints every cell of every row (a row longer than the
    // first was cut, a row that is not a list printed as []).
    {"spreadsheet[[],[b]]", 0, "spreadsheet[[],[b]]"},
    {"spreadsheet[a,[b]]", 1, "spreadsheet[a,[b]]"},
    // In the own syntax a $ printed as the quoted call '$'(...) reads back
    // as a call, which holds together: not grouped as a term or on the
    // left of an equation (x+('$'(0)) read back printed x+'$'(0)).
    {"x+%$0", 0, "x+'$'(0)"},
    {"(%$(0))=y", 0, "'$'(0)=y"},
    // Outside the own syntax $ before an operand printed as a bare name
    // prints without parentheses, as the name it reads back as does (a
    // type's name, a sum of one name); a list or set of at most one element
    // keeps its brackets ($() did not read).
    {"$DOM_MATRIX", 1, "$DOM_LIST"},
    {"$+[b", 3, "$b"},
    {"$+[[", 1, "$([])"},
    {"$({a})", 2, "$({a})"},
    // Outside the own syntax a sequence of one element prints as its
    // element, and as an operand is grouped as the element is ((r:=2) read
    // back as r:=2, x-(y) as x-y, a$("b") as a$"b").
    {"seq[r:=2]", 1, "r:=2"},
    {"x-seq[y]", 1, "x-y"},
    {"x^seq[y]", 3, "x^y"},
    {"-seq[y]", 2, "-y"},
    {"\"a\"$seq[\"b\"]", 1, "(\"a\")$\"b\""},
    // The call form of a $ with three operands groups a store or an update
    // among them as any sequence does (y*y => y,x took the x).
    {"$(y,y*=y,x)", 3, "$(y,(y*y => y),x)"},
    // A name with a character no name is scanned with keeps its backquotes
    // ($ alone did not read, a+b read as a sum).
    {"`$`", 0, "`$`"},
    {"x+`a+b`", 1, "x+`a+b`"},
    {"`\x80`", 0, "`\x80`"},
    // A sum of one $ term prints as the term, and the operator around it
    // groups it as it groups the term (($(+(a_s))) read back as $(+(a_s)),
    // (($s))$3 as $s$3).
    {"+[$+a_s", 1, "$(+(a_s))"},
    {"+[$r", 0, "$r"},
    {"&[x++$g", 3, "(x+1 => x)$g"},
    {"a+(+[$s])", 1, "a+($s)"},
    {"(+[$s])=2", 1, "($s)=2"},
    {"(+[$s])$3", 0, "$s$3"},
    {"[+[$s],3]", 2, "[$s,3]"},
    // In the own syntax $ binds more tightly than the arithmetic: a $ node
    // or a cell ending in a count or a group is not grouped as a term or a
    // factor; one ending in a name is (x+a$k=1 reads as x+a$(k=1)).
    {"x+cell([0,0])", 0, "x+$A$0"},
    {"x*cell([[0],0])", 0, "x*$A0"},
    {"(x+a$3)=1", 0, "x+a$3=1"},
    {"(x+(a$k))=1", 0, "x+(a$k)=1"},
    {"$s*x", 0, "$s*x"},
    // In the own syntax the negation of a sequence of one element keeps
    // its seq brackets (-(y) read back as the negation of y).
    {"-seq[y]", 0, "-(seq[y])"},
    // A function as a term or a factor is grouped: its body runs to the end
    // of the text (a+ (x)->x read back as the function of a+x).
    {"a+(x->x)", 0, "a+( (x)->x)"},
    {"(x->x+1)*a", 1, "( (x)->x+1)*a"},
    // The calculator's return function applied keeps its quotes: Return(x)
    // reads as the return statement.
    {"'return'(x)+1", 3, "'return'(x)+1"},
    // An update as an assigned value outside the own syntax prints as an
    // assignment and is grouped (b:=ct:=ct-r did not read).
    {"b:=ct-=r", 1, "b:=(ct:=ct-r)"},
    {"b:=ct/=r", 2, "b:=(ct:=ct/r)"},
    {"b:=ct*=r", 3, "ct*r => ct => b"},
    // A function whose body is a function groups the body: the arrow does
    // not chain ((x)-> (y)->1 did not read).
    {"f:=x->(y->1)", 0, "f:= (x)->( (y)->1)"},
    {"f(n):=(a=b)->c", 1, "f:= (n)->( (`a=b`)->c)"},
    // Until a formula is read to its end a colon is the operator: a hidden
    // command holding a formula ends with ":;" (b:==nop(c):c3 read back as
    // the store of nop(c):c3).
    {"b:==c:;c3", 1, "b:==nop(c):;c3"},
    {"b:==c:;c3", 2, "b:==nop(c):;c3"},
    {"a:=1:b", 1, "a:=1:b"},
    // A formula of what binds more loosely than its sign is grouped (=a|b
    // read back as (=a)|b).
    {"=(a|b)", 0, "=(a|b)"},
    {"=(a;b)", 3, "=(a;b)"},
    // An instruction that takes the rest of the text (Lbl, Goto, throw,
    // Return, Text) is grouped as an operand and as the value of the store
    // arrow (a*Lbl c => a read back as the label of the store).
    {"b,a*=Lbl(c)", 3, "b,(a*(Lbl c) => a)"},
    {"b,a+=goto(c)", 1, "b,(a:=a+(goto c))"},
    {"a-=throw(c)", 3, "a-(throw(c)) => a"},
    {"x:=label(c)", 3, "(Lbl c) => x"},
    {"x:=return(c)", 3, "(Return c) => x"},
    // An if without else takes the ";" after it: an instruction after it
    // that starts with "(" is set apart by an empty instruction (it read
    // back as the if applied to it).
    {"f():={if (a) b;; (c=d):k}", 0, "f:= (NULL)->{ \n  if (a) b ; ; \n  (c=d):k;  \n}"},
    {"f():={local x; if (a) b;; (c=d):k}", 0, "f:= (NULL)-> \n{ local x; \n  if (a) b ; ; \n  (c=d):k;  \n}"},
    {"for(;;){if (a) b;; (c=d):k}", 0, "while(1){ \n    if (a) b ; ; \n    (c=d):k;  \n  }"},
    {"f():={if (a) b; c}", 0, "f:= (NULL)->{ \n  if (a) b ;  \n  c;  \n}"},
    // A function whose body is a block prints as a procedure outside the
    // own syntax (the arrow and begin ... end read back as a procedure).
    {"p->[[a]]", 1, "proc(p) \n  begin \n  'nop';  \n  [[a]];  \n \nend;"},
    {"p->[[a]]", 2, "proc(p) \nbegin  \n  'nop';  \n  [[a]];  \n \nend_proc;"},
    // A formula after a hidden command is set apart from its colon (a:=b
    // read back as an assignment).
    {"a:;=b", 1, "a: =nop(b)"},
    {"a:;=b:;c", 2, "a: =nop(b):;c"},
    // A loop's single instruction is written as the block of one
    // instruction that do ... od reads back (the set {a} as the body read
    // back as a block holding it).
    {"for(k:=1;k<=5;k++){a};", 1, "for k from 1 to 5+1/2 do  \n{a}; \n od;"},
    {"for(k:=1;k<=5;k++){a};", 2, "for k from 1 to 5+1/2 do  \n{a}; \n end_for;"},
    // restart and label take everything after them: grouped before another
    // element (restart(=nop(2)),x read back as restart of the sequence).
    {"restart=2; x", 0, "(restart(=nop(2))),x"},
    {"label(c); x", 1, "(label c),x"},
    // A local declaration read from s=<5 is written so (array_sto(5,s) did
    // not read as a declaration).
    {"f(x):={local s=<5; s}", 0, "f:= (x)-> \n{ local s=<5; \n  s;  \n}"},
    {"f(x):={local a,s=<5; s}", 0, "f:= (x)-> \n{ local a,s=<5; \n  s;  \n}"},
    // A substitution as an assigned value is grouped (d:=b|c read back as
    // (d:=b)|c).
    {"d:=(b|c)", 0, "d:=(b|c)"},
    {"[D=a<b|c=>d]", 0, "[(d:=((D=(a<b))|c))]"},
    {"d:=(b|c)", 3, "b|c => d"},
    // The integer kinds read as type tags print by their names (negint E
    // printed 514 E, read back as the product 514*E).
    {"negint E", 0, "negint E"},
    {"posint x", 1, "posint x"},
    {"nonposint y", 2, "nonposint y"},
    // A negated product as the first factor prints as the product led by
    // its negated first factor prints ((-2*b)*c read back as that
    // product, which printed -2*b*c); a later factor printed with a
    // leading minus sign is grouped (c*-a*b read as (c*(-a))*b).
    {"-(2*b)*c", 0, "-2*b*c"},
    {"(-2.dan1.*0", 0, "-2.0*dan1.*0"},
    {"-(0*b)*c", 0, "-(0*b)*c"},
    {"c*(-a*b)", 0, "c*(-a*b)"},
    {"c*(-(a*b))", 1, "c*(-a*b)"},
    {"(1+i)*(-1i)", 0, "(1+i)*(-1*(i))"},
    // The unary plus of a one-element list is that element: the sum of one
    // term printed as its term, and grouped as an operand it read back as
    // the term ((fss) after %).
    {"m_cm%+[fss]", 0, "m_cm % fss"},
    {"+[artD:n", 0, "artD:n"},
    {"+([[x]])", 0, "[x]"},
    // Negations around a product cancel in pairs as the negation of a
    // product led by a negative number does (-(-3*x) read back as
    // -((-3)*x), which printed 3*x).
    {"ans(-(-(3*x)))", 0, "ans(3*x)"},
    {"-(-(-(-(3*x))))", 0, "3*x"},
    {"-(-(-(3*x)))", 1, "-3*x"},
    {"c*(-(-(3*x)))", 0, "c*3*x"},
    {"-(-(0*x))", 0, "-(-(0*x))"},
    // A power, an element or an application led by a minus sign in a
    // product is the negated factor: the product led by it prints so
    // (-(x^2)*c printed differently from -(x^2*c)).
    {"-(x^2*c)", 0, "-x^2*c"},
    {"-x^2*c", 0, "-x^2*c"},
    {"-(x[1]*c)", 0, "-x[1]*c"},
    {"-(f(x)*c)", 2, "-f(x)*c"},
    {"-(f@g*c)", 0, "-f@g*c"},
    // An empty program prints << >> however it was read (<<  >> from
    // rpn_prog); a program after an operator is closed by its brackets
    // (a$(<< b >>) read back the same).
    {"exp(5*rpn_func[", 0, "exp(5*<< >>)"},
    {"a$<< b >>", 0, "a$<< b >>"},
    // A program's IFTE prints as its bare word ('IFTE' read back as the
    // quote of ifte).
    {"<< 1 << 2 >> << 3 >> IFTE >>", 0, "<< 1 << 2 >> << 3 >> IFTE >>"},
    // A name with a control character keeps its backquotes (bare, the
    // character read as a one-character string).
    {"<< `\x18` >>", 0, "<< `\x18` >>"},
    {"`a\tb`+1", 0, "`a\tb`+1"},
    // In a program a unit named after an operator prints unquoted, its
    // name quoted as everywhere: '1_*' did not read.
    {"<< _* 2_@ >>", 0, "<< 1_'*' 2_'@' >>"},
    // A minus sign before << is set apart: -< is the color operator.
    {"r- << a >>", 0, "r - << a >>"},
    // A sequence among the operands of =< keeps the operator, its elements
    // grouped as they are (array_sto(D,n:=1,o) read back as three
    // arguments and printed n:=1 without its parentheses).
    {"1=>n,o=<D", 0, "(n:=1),o=<D"},
    {"1=>n,o=<D", 3, "(1 => n),o=<D"},
    // An instruction that takes the rest of the text is grouped before
    // another argument (array_sto(Pause x => D,q) read back as Pause of
    // the rest).
    {"q=<Pause x=>D", 3, "array_sto((Pause x => D),q)"},
    // A quoted target and a quoted value are set apart from the assignment
    // sign: 'id':='id' scanned ':=' as a quoted operator.
    {"id:=id", 0, "'id' := 'id'"},
    {"id:='id'-1", 1, "'id' := 'id'-1"},
    // Two negations of a term cancel where it prints: the parentheses the
    // inner negation keeps (-(P^j)) read back as a grouping (x+(P^j)).
    {"x-(-(P^j))", 0, "x+P^j"},
    {"x+(-(-(exp(1))))", 3, "x+exp(1)"},
    {"x+(-(-(-(P^j))))", 0, "x-P^j"},
    // A spreadsheet as a call's argument keeps its name (findhelp([1]) read
    // back as findhelp(1)).
    {"?spreadsheet[1]", 0, "findhelp(spreadsheet[1])"},
    // An operand follows the colon of a calculator formula: a quote there
    // opens a quoted name (=x:'re' read the quote as a derivative).
    {"=x:re", 3, "=x:'re'"},
    // In a program or, xor, .*, .^, ./ and @@ read as their own commands
    // (they share the tokens of and, *, ^ and /, and read as those), and
    // the operator words with no quoted form print bare ('div' and '.*' do
    // not scan).
    {"<< a b or >>", 0, "<< a b '||' >>"},
    {"<< a b xor >>", 3, "<< a b 'xor' >>"},
    {"<< a b @@ >>", 0, "<< a b '@@' >>"},
    {"<< a b .* >>", 0, "<< a b .* >>"},
    {"<< a b ./ >>", 1, "<< a b ./ >>"},
    {"<< a b / >>", 0, "<< a b '/' >>"},
    {"<<div>>", 0, "<< div >>"},
    {"<< a b et >>", 1, "<< a b et >>"},
    {"<<ou>>", 0, "<< ou >>"},
    // A user function's arguments are grouped as a call's: a hidden command
    // first among them prints as nodisp(b) (f(b:c) did not read).
    {"f(nodisp(b),c)", 1, "f(nodisp(b),c)"},
    // A call's one argument given as a one-element list keeps its
    // brackets, its element grouped as a list's (=nop((1:=r)) read back as
    // nop of the store, inv(i) as the inverse of i).
    {"=[1:=r", 0, "=nop([(1:=r)])"},
    {"nop([a:=1])", 3, "nop([(1 => a)])"},
    {"inv([i", 1, "inv([i])"},
    {"sin([a])", 0, "sin([a])"},
    // A loop or a test spelled with the words of another language (tantque,
    // faire, pour, si) is a for or ifte node, as for, while, do and if make:
    // its node printed as the call tantque(0,x,0,...), which does not read.
    {"tantque x do y fi", 3, "While x\n:  y\n: EndWhile"},
    {"faire y fi", 3, "Loop\n:y\n:EndLoop"},
    {"si x=1 alors y sinon z fsi", 3, "If x=1 Then \n:  y\n:Else \n:  z\n:EndIf "},
    // A product whose first factor is a product led by 0 is led by the 0
    // too: its negation keeps the parentheses (-0*(i)*y read back as 0).
    {"-(0i*y)", 0, "-(0*(i)*y)"},
    {"x-(0i*y)", 1, "x-(0*i*y)"},
    // A branch of c? a : b that takes the rest of the text is grouped
    // (SetFold 0 : undef read back as SetFold of 0:undef).
    {"Se(0? SetFold(0)", 0, "Se(((0)? (SetFold 0) : undef))"},
    // The sum of no term is 0 where it stands, as at the top (-+[] was the
    // negation of 0, printed -0, read back as 0).
    {"-&[", 0, "0"},
    {"p[[-+[]]]", 0, "p[[0]]"},
    // A halfline list prints with its name, as the other typed lists do
    // (findhelp([i]) read back as the command given i).
    {"?halfline[i", 0, "findhelp(halfline[i])"},
    // srand and read take the rest of the text as their argument, as
    // return does: before another element they are grouped (srand(5),x
    // read back as srand(5,x)).
    {"(srand(5)),rand(100)", 0, "(srand(5)),rand(100)"},
    {"(read(\"f\")),x", 1, "(read(\"f\")),x"},
    // ~ is a name character: the unit ~ prints bare (1_'~' read back as
    // the unit of a quote).
    {"_~", 0, "1_~"},
    // A backquote inside a backquoted name is doubled: a parameter named
    // by its text can hold a backquoted name (`a b` inside did not read).
    {"`a``b`", 0, "`a``b`"},
    {"(`a b`-c)->1", 0, " (```a b``-c`)->1"},
    {"(`a b`-c)->1", 1, " (```a b``-c`)->1"},
    // A name quoted by backquotes of its own prints doubled: only the unit
    // printer shows its names quoted as they stand (```in``` printed `in`).
    {"```in```", 0, "```in```"},
    // A unit named by an operator written with blanks is backquoted:
    // quoted, 1_' .. ' did not read.
    {"p+__range+1", 3, "p+1_` .. `+1"},
    {"3_(_and(x+1))", 0, "3_(` && `(x+1))"},
    // The name e keeps its backquotes where e reads as exp(1); in modes 1
    // and 2 bare e reads as the identifier e, the one the typed name is.
    {"`e`+1", 0, "`e`+1"},
    {"`e`+1", 3, "`e`+1"},
    {"`e`+1", 1, "e+1"},
    // The product form writes a negated quoted command before / as -'inv',
    // the quotient form as (-'inv'): the same reading, compared as one.
    {"-inv*inv(x)", 2, "-'inv'/x"},
    // A list inside << >> holds program elements: an expression in it is
    // quoted as one element (<< [n[1]] >> did not read, << [a+b] >> read
    // as the list of a, + and b), and a list after another element reads
    // as a list, not an index.
    {"rpn_func[[n[1]]]", 0, "<< ['n[1]'] >>"},
    {"rpn_func[[1,[a+b]]]", 0, "<< [1,['a+b']] >>"},
    {"rpn_func[[1],[2]]", 0, "<< [1] [2] >>"},
    {"<< x [2,[3]] >>", 0, "<< x [2,[3]] >>"},
    // So does a typed list, which keeps its type there (set[1,2] read back
    // as a plain list, {1,2} did not read), and a negative number is
    // quoted (-1 read as the command - and 1).
    {"rpn_func[%{1,2%}]", 1, "<< set[1,2] >>"},
    {"rpn_func[vector[1,a+b]]", 0, "<< vector[1,'a+b'] >>"},
    {"rpn_func[[-1,2],set[]]", 0, "<< ['-1',2] set[] >>"},
    {"<< seq[1,2] >>", 0, "<< [1,2] >>"},
    // An element of a program is taken from the grouped program: after >>
    // a bracket opens a list (<< c >>[1] did not read).
    {"rpn_func[c][1]", 1, "(<< c >>)[1]"},
    // A named constant reads there as itself (<< pi >> did not read), a
    // polynomial is quoted (its terms read as separate elements).
    {"rpn_func[pi,[undef,i]]", 0, "<< pi [undef,i] >>"},
    {"rpn_func[pi]", 2, "<< PI >>"},
    {"rpn_func[%%%{1,[2]%%%}]", 1, "<< '%%%{1,[2]%%%}' >>"},
    // rpn() before -> is a parameter, no switch to RPN reading, which
    // printed the program's commands bare (<< a = b >> read back as '=').
    {"rpn()->findhelp(<< a = b DROP >>)", 0, " (`rpn`)->findhelp(<< a '=' b 'DROP' >>)"},
    // A polynomial's coefficients print in the syntax of the whole text:
    // printed in the own syntax, an index read back shifted once more
    // (lc[0,x-1]) and the imaginary unit as the name i.
    {"%%%{3,lc[1,x],[0,1]%%%}", 1, "%%%{3,lc[1,x],[0,1]%%%}"},
    {"%%%{-I,[1]%%%}", 1, "%%%{-(I),[1]%%%}"},
    // A unit whose name the scanner would join to the _ as one word
    // (_minus, _equal, _c_) is grouped: 1_minusx read as _minus and x.
    {"('minus')_(minusp)", 3, "('minus')_(minusp)"},
    {"1_(equalx)", 0, "1_(equalx)"},
    {"1_(hbar_)", 0, "1_(hbar_)"},
    {"1_inx", 0, "1_inx"},
    // A command that takes the rest of the text reads quoted as its value,
    // as 'return' does: 'label'(b) did not read. One printed bare is
    // grouped before its arguments: Text(b) read as the instruction.
    {"a*(Lbl)(b)", 0, "a*'label'(b)"},
    {"(goto)(b)+1", 1, "'goto'(b)+1"},
    {"(throw)(b)", 2, "'throw'(b)"},
    {"(Text)(b)", 0, "(Text)(b)"},
    {"(DelVar)(b)", 3, "(DelVar)(b)"},
    // In a formula the colon is followed by an operand: a quote after it
    // opens a quoted name (=a:'map' read ' as a derivative's prime).
    {"=a:map", 0, "=a:'map'"},
    {"x:=1;=break:map", 2, "(x:=1),=(break):'map'"},
    // The divisor of a product's inverse factor is grouped when its node
    // binds more loosely than the division or is a sequence: a/x|y read
    // back as (a/x)|y, a/x,y as a sequence.
    {"a*inv(x|y)", 0, "a/(x|y)"},
    {"-inv*inv(x|y)", 2, "-'inv'/(x|y)"},
    {"a*inv(x:=y)", 3, "a/(y => x)"},
    {"-inv*inv(x,y)", 1, "-'inv'/(x,y)"},
    // A quoted command before an infix operator holds together as a name
    // does: the quotient form wrote ('inv')/x where the product wrote
    // 'inv'/x.
    {"a$(inv*inv(x))", 0, "a$('inv'/x)"},
    {"'sin'/x", 2, "'sin'/x"},
    {"'sin'^2", 0, "'sin'^2"},
    // An update of any other count of operands, which the reader builds,
    // prints as the call it was read from (its printing failed with
    // Invalid dimension); a list of steps after a target other than a name
    // keeps the operator, the call's text reading the list as operands.
    {"decrement(a,b,c)", 0, "decrement(a,b,c)"},
    {"divcrement(a,b,c)", 1, "divcrement(a,b,c)"},
    {"multcrement([a,b,c])", 3, "multcrement([a,b,c])"},
    {"increment()", 2, "increment(NULL)"},
    {"f(x)-=(a,b)", 0, "(f(x))-=(a,b)"},
    {"c-(f(x)/=(a,b))*2", 1, "c-((f(x))/=(a,b))*2"},
    // A postfix update, a power by a superscript digit, e and the answer %
    // end an operand: an = after them is an equation, not the start of a
    // formula, which made a later : the colon operator (b--=w:o read as
    // one node, printed ((b:=b-1)=w):o, read back as the equation hidden
    // before o); after them [ indexes.
    {"b--=w:o", 1, "(b:=b-1)=w:o"},
    {"A++=c:d", 2, "(A:=A+1)=c:d"},
    {"%=w:o", 1, "ans(NULL)=w:o"},
    {"e=o:b", 1, "e=o:b"},
    {"t\xB3=o:o", 2, "t^3=o:o"},
    {"a--[1]", 0, "(a--)[1]"},
    {"e!", 0, "factorial(exp(1))"},
    // Two negations that cancel in a sum print as the term they negate,
    // grouped as a term: the parentheses of the negation read back as no
    // node (a+(f(b)) read back as a+f(b), a+(-(b--)) as a-(b--)).
    {"a- -f(b)", 0, "a+f(b)"},
    {"-(-f(b))+c", 1, "f(b)+c"},
    {"a-(-(-(b--)))", 0, "a-(b--)"},
    {"a-(-(-(b--)))", 3, "a-(b-1 => b)"},
    {"a-(-(b=c))", 1, "a+(b=c)"},
    {"a-(-(b,c))", 0, "a+(b,c)"},
    // A unit shows its names without their underscore: the calculator's
    // store arrow before a command's name read the command (1_(id-1 => id)
    // did not read), where := reads the unit's name.
    {"_id--", 3, "1_(id:=id-1)"},
    {"1_(sin:=c)", 3, "1_(sin:=c)"},
    {"_x--", 3, "1_(x-1 => x)"},
    // undef stays itself in a unit (as _undef it printed the missing else
    // of an If as a branch, another form), and it is no name to update.
    {"3_(m/s)(decrement(undef))", 3, "3_((m/s)(decrement(undef)))"},
    {"_pi--", 3, "1_(pi:=pi-1)"},
    // A branch of ?: that is a function whose body is a formula is grouped:
    // the formula took the : and the other branch as its own.
    {"u?a->=d", 0, "((u)? ( (a)->=nop(d)) : undef)"},
    {"u?b:a->=d", 0, "((u)? b : ( (a)->=nop(d)))"},
    // A formula inside a unit keeps its sign: without it the : inside
    // read as a separator of commands outside the own syntax.
    {"1_[x->=c:b]", 1, "1_[ (x)->(=c:b)]"},
    {"1_[x->=c]", 2, "1_[ (x)->=nop(c)]"},
    // A sequence exponent of a compound base is grouped: +(exp(1)^b,c)
    // read back as the sum of exp(1)^b and c.
    {"+e^(b,c)", 0, "+(exp(1)^(b,c))"},
    {"sin(x)^(b,c)", 1, "sin(x)^(b,c)"},
    // A command's operands are grouped as a sequence's elements: a store,
    // an update written out, a substitution or throw before a comma read
    // the rest of the operands as theirs (irem(b|c,d) as irem(b|(c,d))).
    {"irem((b|c),d)", 0, "irem((b|c),d)"},
    {"irem((throw(c)),d)", 3, "irem((throw(c)),d)"},
    {"irem((b:=c),d)", 1, "irem((b:=c),d)"},
    {"b--%decrement()", 2, "irem((b:=b-1),(decrement(NULL)))"},
    // A colon hides the whole instruction before it: only hidden commands
    // that open a sequence print with their colons, a later one or one in
    // a list as the call (=1,b:c read back as the hidden =1,b, then c).
    {"=1;b:c", 1, "=nop(1),nodisp(b),c"},
    {"a;b:", 2, "a,nodisp(b)"},
    {"a:b:c", 1, "a:b:c"},
    {"[a,nodisp(b),c]", 1, "[a,nodisp(b),c]"},
    // A loop prints as an instruction ended by its semicolon: as an operand
    // it is grouped (od;*2 did not read).
    {"(while x<1 do x:=x+1 od)*2", 1, "(while x<1 do  \n  x:=x+1; \n od;)*2"},
    {"(for j from 1 to 2 do s:=1 end_for)+2", 2, "(for j from 1 to 2+1/2 do  \ns:=1; \n end_for;)+2"},
    // A condition whose text opens with a parenthesis is grouped whole: if
    // (x:=x+1)=1 then read as the C-style test of the assignment.
    {"if x+=1=1 then 5 fi", 1, "if ((x:=x+1)=1) then  \n  5 \nfi "},
    {"if x+=1=1 then 5 fi", 3, "If ((x+1 => x)=1) Then \n:  5\n:EndIf "},
    // So is one that ends with a procedure's end;, which ended the test.
    {"if proc(x) x end then a fi", 1, "if (proc(x) \n  x;  \n \nend;) then  \n  a \nfi "},
    {"if x then 1 elif proc(x) x end then a fi", 2, "if x then  \n  1 elif (proc(x) \nbegin  \n  x;  \n \nend_proc;) then  \n  a \nend_if "},
    // After the ) of an if's, while's or for's head a quote reads as a
    // derivative's prime: a body that opens with a quote is grouped.
    {"while(6){if(x) cont=0;}", 0, "while(6){ \n    if (x) ('cont'=0) ;  \n  }"},
    {"if (x) ln; else 2;", 0, "if (x) ('ln'); else 2; "},
    {"while(x) ln;", 0, "while(x)('ln'); "},
    {"for(k:=1;k<3;k++) ln;", 0, "for (k:=1;k<3;k++) ('ln'); "},
    // In the own syntax an if without else is read to the ";" after its
    // branch: it prints with that ";" wherever it stands (if (x) c =y read
    // back as the if of c=y; alone, in a list or as a stored value its
    // text did not read).
    {"f():={if (x) c; =y; z }", 0, "f:= (NULL)->{ \n  if (x) c ;=y;  \n  z;  \n}"},
    {"(if (x) c;),y", 0, "if (x) c ;,y"},
    {"z:=if (x) c;", 0, "z:=if (x) c ;"},
    {"(if (x) c;)(y)", 0, "(if (x) c ;)(y)"},
    // A function whose body is a block is an expression: as a branch or a
    // loop's body it takes its ";" as any expression does (else (x)->{a;}
    // did not read).
    {"if (a) 1; else (x)->{a;};", 0, "if (a) 1; else  (x)->{ \n    a;  \n  }; "},
    {"if (a) (x)->{a;};", 0, "if (a)  (x)->{ \n    a;  \n  } ;"},
    {"while(e) (x)->{a;};", 0, "while(exp(1)) (x)->{ \n    a;  \n  }; "},
    {"for(k:=1;k<3;k++) (x)->{a;};", 0, "for (k:=1;k<3;k++)  (x)->{ \n    a;  \n  }; "},
    // A store into the value of an application is grouped: p(x):=4 and
    // 2*p(x):=4 read back as the definition of the function p; so is a
    // store into a substitution (a|b:=1 read back as a|(b:=1)).
    {"(p(x)):=4", 0, "(p(x)):=4"},
    {"(p()):=4", 1, "(p([])):=4"},
    {"(2*p(x)):=4", 0, "(2*p(x)):=4"},
    {"(p(x)+q(y)):=4", 2, "(p(x)+q(y)):=4"},
    {"(a|b):=1", 0, "(a|b):=1"},
    // Between the quotes of a quoted target and value the sign is set
    // apart: ':=' scans as the quoted assignment.
    {"(ln):=ln", 0, "'ln' := 'ln'"},
    // The store arrow into f(x) keeps a list or sequence written before it
    // as one value, as f(x):= does: the function of a sequence printed as
    // (NULL)-> (x)->W,l, which did not read.
    {"(x)->W,l=>l()", 0, "l:= (NULL)->{ \n   (x)->W,l;  \n}"},
    {"[a,b]=>l()", 1, "l:=proc(NULL) \n  begin \n  [a,b];  \n \nend;"},
    // An operand follows the colon of a formula: a quote after it opens a
    // quoted name (=a(x:'sin') read the quote as a prime).
    {"=a(x:sin)", 0, "=a(x:'sin')"},
    // break is a whole operand: the = after it is an equation's sign, not
    // the start of a formula, whose colon would be the operator.
    {"Exit=a:e", 1, "break=a:e"},
    {"break=a:e", 2, "break=a:e"},
    // In the calculator's blocks a formula is grouped: it read the ":"
    // that starts the next line as its colon operator.
    {"for j from 1 to 3 do =ln od", 3, "For j,1,3\n:(=nop('ln'))\n:EndFor"},
    {"if x then =ln fi", 3, "If x Then \n:  (=nop('ln'))\n:EndIf "},
    // A base that prints as a call is bare before ^ and after a leading
    // minus sign, wherever its printer only renames it: size prints as
    // nops outside the own syntax ((nops(x))^3 read back as nops(x)^3).
    // The inverse prints as a quotient and is grouped (inv(x)^2 printed
    // 1/x^2, read back as the inverse of the power).
    {"size(x)^3", 3, "nops(x)^3"},
    {"a^(size(x)^3)", 0, "a^(size(x)^3)"},
    {"-size(x)*a", 1, "-nops(x)*a"},
    {"inv(x)^2", 0, "(1/x)^2"},
    // Two negations of a term cancel: the term prints as it stands (k-(-(-r))
    // printed k+(-r), read back as k-r; k-(-(a+b)) printed k+(a+b), read
    // back as k+a+b; the negation of -sqrt(x) printed +(sqrt(x))).
    {"k-.--r", 0, "k-r"},
    {"k-(-(a+b))", 1, "k+a+b"},
    {"k-(-r)", 0, "k+r"},
    {"1-(-(sqrt(x)))", 3, "1+sqrt(x)"},
    {"k-(-(-(-2*a)))", 0, "k+2*a"},
    // A spreadsheet as the argument of a call prints with its name: its
    // brackets alone read back as the list of arguments (not([x]) read
    // back as not(x)).
    {"!spreadsheet[x", 0, "not(spreadsheet[x])"},
    {"-spreadsheet[x]", 3, "-(spreadsheet[x])"},
    {"sin(spreadsheet[[x,y]])", 1, "sin(spreadsheet[[x,y]])"},
    // The calculator reads a lone row separator node between brackets as
    // the node: a list of one such node prints between braces ([(a;x)] read
    // back as a;x).
    {"{a;x}", 3, "{(a;x)}"},
    {"[{(a;x)}];f", 3, "([{(a;x)}]);f"},
    // The negation of a product written as a spreadsheet formula keeps its
    // parentheses: -=x*m read back as an update.
    {"- =i*m", 0, "-(=(i)*m)"},
    {"- =x*m", 3, "-(=x*m)"},
    {"a*(- - - =x*m)", 1, "a*(-(=x*m))"},
    // et and ou, the other names of and and or, bind as loosely: as a term,
    // a factor or the left side of an equation they are grouped (t+(6 et
    // y) printed t+6 and y, read back as (t+6) and y).
    {"t+(6et y)", 1, "t+(6 and y)"},
    {"t+(6 et y)", 0, "t+((6 et y))"},
    {"a*(x ou y)", 3, "a*(x or y)"},
    {"(a et b)=1", 2, "(a and b)=1"},
    // A unit whose text starts as a physical constant's name after the unit
    // operator is grouped (1_g_ read back as 1*_g_; 1_g_x did not read).
    {"_\\g_", 0, "1_(g_)"},
    {"1_(g_x)", 3, "1_(g_x)"},
    {"1_(h_^2)", 1, "1_(h_^2)"},
    {"1_(x_)", 0, "1_x_"},
    // A name that does not start as the scanner starts a name keeps its
    // backquotes (`_` printed _, the unit operator; `1a` printed 1a, read
    // back as 1*a).
    {"`_`", 0, "`_`"},
    {"f(`1a`)", 1, "f(`1a`)"},
    {"`.x`+1", 3, "`.x`+1"},
    // e, true and false are operands: an = after them is an equation's,
    // not the start of a spreadsheet formula, whose : is a range (e=0:h
    // read as (exp(1)=0):h in the calculator syntax, which does not read).
    {"e!", 0, "factorial(exp(1))"},
    {"e[1]", 3, "(exp(1))[1]"},
    {"true=0:h", 0, "(true=0):h"},
    // A unit's value whose text ends in a letter is grouped: I_s, the
    // imaginary unit outside the own syntax, would read as one name.
    {"(I)_s", 1, "(I)_s"},
    {"(I)_s", 2, "(I)_s"},
    {"(i)_s", 0, "(i)_s"},
    // A spreadsheet formula inside a unit stays one when the unit's names
    // are renamed: its = was lost, and a:b alone does not read outside the
    // own syntax.
    {"1_(f(=a:b))", 1, "1_(f(=a:b))"},
    {"1_(j^(=0:h))", 1, "1_j^(=0:h)"},
    {"1_(=a:b)", 2, "1_(=a:b)"},
    // A unit named as a quoted operator reads after the unit operator
    // (_range is ' .. ') keeps its backquotes: 1_range did not read.
    {"_\\range", 1, "1_`range`"},
    {"1_`plus`+1", 0, "1_`plus`+1"},
    {"1_`seqgen`", 3, "1_`seqgen`"},
    // Between a quoted target and a quoted value the store's sign is set
    // apart: 'sin':='+' scanned ':=' as the quoted store.
    {"sin:='+'", 0, "'sin' := '+'"},
    {"a./sin:='+'=1", 1, "a./'sin' := '+'=1"},
    {"D:=D", 2, "'function_diff' := 'function_diff'"},
    // A variable whose name the syntax reads bare as a keyword or constant
    // keeps its backquotes: bare it read back as the derivative operator D,
    // the constant pi, the setting Digits.
    {"`D`", 0, "D"},
    {"`D`", 1, "`D`"},
    {"`D`+D", 2, "`D`+'function_diff'"},
    {"`pi`", 1, "`pi`"},
    {"`pi`+pi", 0, "`pi`+pi"},
    {"`Pi`", 0, "`Pi`"},
    {"`PI`", 3, "`PI`"},
    {"`Digits`", 0, "`Digits`"},
    {"`true`", 2, "`true`"},
    // a MOD b prints with % only in the own syntax: elsewhere % is the
    // answer, irem or a percentage.
    {"(x+1) MOD F", 0, "(x+1) % F"},
    {"x MOD F", 1, "x MOD F"},
    {"x MOD F", 2, "x MOD F"},
    {"f(x) MOD F", 3, "(f(x)) MOD F"},
    // A name indexed whose text followed by [ opens a typed list is
    // grouped: rpn_func[1] read back as the program << 1 >>, halfline[1]
    // as the point pnt[1]. (curve and seq are commands, printed 'curve'[1]
    // and 'seq'[1].)
    {"rpn_func [[]]", 0, "(rpn_func)[[]]"},
    {"halfline [1]", 3, "(halfline)[1]"},
    {"curve [1]", 3, "'curve'[1]"},
    {"seq [1]", 1, "'seq'[1]"},
    // The calculator's store arrow takes no grouped name: a store into it
    // keeps :=.
    {"group [1]:=3", 3, "(group)[1]:=3"},
    // A bare return inside << >> is quoted in every syntax: the
    // calculator's Return takes the rest of the text, no program element.
    {"<<'return'>>", 3, "<< 'return' >>"},
    // A unit named by an operator whose quoted form is no token, or the
    // token of another command, is backquoted: 1_'.*' did not read, 1_'%'
    // read as the unit irem outside the own syntax.
    {"<<_.*>>", 0, "<< 1_`.*` >>"},
    {"1_`!`", 3, "1_`!`"},
    {"1_`%`", 1, "1_`%`"},
    {"1_`%`", 0, "1_'%'"},
    // A name that starts with _ prints bare, as a unit's name, only when a
    // letter follows the _: __ did not read, _1 read as the unit 1_1.
    {"`__`_a", 0, "(`__`)_a"},
    {"`_1`", 1, "`_1`"},
    {"`_.a`", 3, "`_.a`"},
    // Outside the own syntax '%' reads as irem: the command % prints
    // backquoted there.
    {"`%`*2", 1, "`%`*2"},
    {"<< `%` >>", 3, "<< `%` >>"},
    {"`%`", 0, "'%'"},
    // A backquoted name is read as typed: its dots were split as a range's
    // (`a...b` read as the name a ...b, printed back as a . ..b), its # made
    // a comment in the Maple syntax and its brackets were counted; a name
    // holding two dots keeps its backquotes.
    {"`a...b`", 0, "`a...b`"},
    {"`a#b`", 1, "`a#b`"},
    {"`a\"`+1..2", 0, "(`a\"`+1) .. 2"},
    {"`a(`+1", 3, "`a(`+1"},
    // A unit that is a program read inside << >> is grouped, as the
    // program node read elsewhere is ('1_<< a >>' read back as 1_(<< a >>)).
    {"<< _<< a >> >>", 0, "<< '1_(<< a >>)' >>"},
    // A unit whose name looks quoted without being a quoted token is
    // backquoted: 1_'' did not read, 1_'a' read as the unit of quote(a).
    {"1_`''`", 0, "1_`''`"},
    {"1_`'a'`", 3, "1_`'a'`"},
    // In the own syntax only a braced block ends an if's branch at its "}":
    // an if or a loop as a branch is an expression that takes its ";"
    // (else if (b) {y;} with no final else did not read).
    {"if (a) {x;} else if (b) {y;};", 0, "if (a) { \n    x;  \n  } \n else if (b) { \n      y;  \n    }; "},
    {"if (a) if (b) {x;}; else {y;}", 0, "if (a) if (b) { \n      x;  \n    }; else { \n    y;  \n  }"},
    {"if (a) for(k:=1;k<3;k++) {y;}; else {y;}", 0,
     "if (a) for (k:=1;k<3;k++) { \n      y;  \n    }; else { \n    y;  \n  }"},
    // The initial values of a procedure's local variables print as the
    // first instructions they read back as, laid out as instructions are.
    {"proc(x) local s:=0; s end_proc", 1, "proc(x) \n  local s; \n  s:=0;  \n  s;  \n \nend;"},
    {"proc(x) local s:=0; s end_proc", 2, "proc(x) \n  local s; \nbegin  \n  s:=0;  \n  s;  \n \nend_proc;"},
    // A function as the target of a store is grouped: its body took the
    // store, and the ";" after end ended the text.
    {"(proc() x end):=0", 1, "(proc(NULL) \n  x;  \n \nend;):=0"},
    {"((x)->x+1):=0", 0, "( (x)->x+1):=0"},
    // Sequences do not nest: a list of instructions holding a sequence
    // prints as the spliced sequence the comma reads (y:=x;seq[0] printed
    // (y:=x),seq[0], read back as (y:=x),0).
    {"y:=x;seq[0]", 0, "(y:=x),0"},
    {"x;NULL", 0, "seq[x]"},
    {"x;NULL", 1, "x"},
    // A hidden command prints with its colon only as a whole instruction:
    // as an argument, an operand or an assigned value it is the call
    // nodisp(b) (f(b:) and -(b:) did not read, y:=b: read back as the
    // hidden store).
    {"f(nodisp(b))", 1, "f(nodisp(b))"},
    {"-nodisp(b)", 2, "-(nodisp(b))"},
    {"y:=nodisp(b)", 1, "y:=nodisp(b)"},
    {"(nodisp(b),c)+1", 2, "(nodisp(b),c)+1"},
    // A branch or a loop body that declares variables is a block holding a
    // local block: it prints as the local block, whose braces are the
    // block's ("{ { local t; ...};}" did not read).
    {"if (a) {local t; t:=1;} else {x;}", 0,
     "if (a)  \n  { local t; \n    t:=1;  \n  } \n else { \n    x;  \n  }"},
    {"while(a) {local t; t:=1;}", 0, "while(a) \n  { local t; \n    t:=1;  \n  }"},
    // Only a braced block ends a loop at its "}": an if or a loop as the
    // body takes its ";" (while(a) if (b) {x;} did not read).
    {"while(a) if (b) {x;};", 0, "while(a)if (b) { \n      x;  \n    }; "},
    {"for(k:=1;k<3;k++) while(a) {x;};", 0, "for (k:=1;k<3;k++) while(a){ \n      x;  \n    }; "},
    // After an if without else that ends with its ";" an instruction
    // opening with "[", "-" or "+" is set apart by an empty instruction, as
    // one opening with "(" is: if (a) b ;-y read back as the if minus y.
    {"f():={if (a) b;; -y}", 0, "f:= (NULL)->{ \n  if (a) b ; ; \n  -y;  \n}"},
    {"f():={if (a) if (b) {x;};; [y]}", 0, "f:= (NULL)->{ \n  if (a) if (b) { \n        x;  \n      } ; ; \n  [y];  \n}"},
    // In the own syntax braces make a block only as a branch or a body: a
    // block as an operand, an element, an argument or an instruction of
    // its own prints as the call bloc(...) (1+{x;} did not read).
    {"1+bloc(x)", 0, "1+bloc(x)"},
    {"[bloc(x)]", 0, "[bloc(x)]"},
    {"f(bloc(x,y))", 0, "f(bloc(x,y))"},
    {"f():={ bloc(x); y}", 0, "f:= (NULL)->{ \n  bloc(x);  \n  y;  \n}"},
    // A sequence stored with =< prints with the operator: an argument list
    // splices it in (array_sto(NULL,c) read back as array_sto(c)).
    {"c=<NULL", 0, "c=<NULL"},
    {"NULL=<c", 1, "NULL=<c"},
    {"c=<(a,b)", 3, "c=<a,b"},
    {"c=<[1,2]", 0, "array_sto([1,2],c)"},
    // A function of a unit named as a command and applied to an empty list
    // (__mod() holds _irem applied to []) prints as the command's node: its
    // call irem([]) read back as the command, which prints irem(NULL).
    {"__mod()", 0, "1_(irem(NULL))"},
    {"__mod(", 1, "1_(irem(NULL))"},
    {"_(f(__mod()))", 3, "1_(f(1_(irem(NULL))))"},
    // An element-wise operator after a name is set apart, as after a digit:
    // the scanner reads a dot after a name into the name (x.^2 is the name
    // x. squared; 2_(n.^(+(2))) read back as the power of the unit n.).
    {"x .^ 2", 1, "x .^2"},
    {"2_(n .^(+(2)))", 0, "2_(n .^(+(2)))"},
    {"_(a\n.^s)", 3, "1_(a .^s)"},
    {"x_ ./y", 2, "x_ ./y"},
    // An index holding a unit is shown plus 1 as it stands, as a unit index
    // is: the sum went into the comparison and computed with the unit
    // (at(i,_x>y) printed i[(_x+1)>(y+1)], the name _x read back as 1_x).
    {"at(i,_x>y)", 1, "i[((1_x)>y)+1]"},
    {"at(a,_x=y)", 2, "a[(1_x=y)+1]"},
    {"at(a,x>=_y)", 3, "a[(x>=(1_y))+1]"},
    // A name the scanner reads bare as a keyword keeps its backquotes: a
    // parameter named minus printed (minus)->r, which did not read, and
    // `rpn`+1 printed rpn+1, read back as the command.
    {"n('minus'):=r", 1, "n:= (`minus`)->r"},
    {"('union')->r", 0, " (`union`)->r"},
    {"`while`+1", 2, "`while`+1"},
    {"`rpn`+1", 0, "`rpn`+1"},
    {"f(`at`)", 3, "f(`at`)"},
    // An identifier named pi or euler_gamma that is not the constant keeps
    // its backquotes: bare the name read back as the constant (Pi in the
    // Maple syntax, and a value where the name had none).
    {"`pi`+1", 1, "`pi`+1"},
    {"`pi`+1", 0, "`pi`+1"},
    {"`euler_gamma`*2", 3, "`euler_gamma`*2"},
    // An equation or a test of other than two operands prints as its
    // command's call: same(x,y,z) printed x==y==z, read back as
    // (x==y)==z; same(NULL) printed (), in a unit 1_(()).
    {"same(x,y,z)", 1, "same(x,y,z)"},
    {"same(x)", 0, "same(x)"},
    {"__same()", 0, "1_(1_(same(NULL)))"},
    {"equal(NULL)", 2, "equal(NULL)"},
    {"equal(x,y,z)", 3, "equal(x,y,z)"},
    // A unit that is a list printed as a program << >> is grouped: the text
    // reads back as the program's node, which is (1_<< m >> printed
    // 1_(<< m >>) once read back).
    {"1_rpn_func[m]", 0, "1_(<< m >>)"},
    {"a[1_rpn_func[m,n]]", 2, "a[1_(<< m n >>)]"},
    // A unit that is a power written as a formula is grouped: the formula
    // took what followed it (1_=x^2+1 read back as 1_(=x^2+1)).
    {"1_(=x^2)+1", 0, "1_(=x^2)+1"},
    {"at(a,_=x^-2)", 1, "a[1_(=x^-2)+1]"},
    {"(_=x^2)*y", 3, "1_(=x^2)*y"},
    // A backquoted name is read as typed: a ) in it no longer counts as a
    // closing bracket (`a)b` did not read, in a unit 1_(x@@`min)us`)
    // neither), nor are .. and # in it rewritten as the range and the
    // comment are; a name holding .. prints backquoted.
    {"x+`a)b`", 0, "x+`a)b`"},
    {"1_(irem(x,y))@@`min)us`", 1, "1_((irem(x,y))@@`min)us`)"},
    {"f(`a#b`)", 1, "f(`a#b`)"},
    {"`a..b`+1", 2, "`a..b`+1"},
    // A name starting with _ that the scanner reads bare as something else
    // than the unit operator and a unit's name is backquoted: _minus read
    // back as the quoted operator, _h_minus as the constant _h_ and minus.
    {"`_minus`", 0, "`_minus`"},
    {"-`_h_minus`", 1, "-`_h_minus`"},
    {"`_xormi`[1_m,2]", 3, "`_xormi`[1_m,2]"},
    // The irem that mod builds in modes 1 and 2 keeps the operator when an
    // operand is a sequence: irem(NULL,o) read back as irem(o).
    {"NULL%o", 2, "(NULL) mod o"},
    {"NULL mod o", 1, "(NULL) mod o"},
    {"(a,b)%c", 2, "(a,b) mod c"},
    {"x mod 3", 2, "irem(x,3)"},
    // A formula whose body starts with < or = is set apart from its sign:
    // =<< a >> scans as the array store =<.
    {"= <<\x0b>>", 0, "= << \"\x0b\" >>"},
    {"= <<a>>", 1, "= << a >>"},
    // The negation of an empty list keeps its brackets: -(NULL) read back
    // as the negation of no argument.
    {"-seq[[", 1, "-[]"},
    {"-seq[[", 3, "-[]"},
    // So is a program after the sign of an equation: a=<< b >> scanned =<.
    {"a= << b >>", 0, "a= << b >>"},
    {"_h_ = << 'f(x)' >>", 0, "_h_= << 'f(x)' >>"},
    // A downward loop whose step is a negation (-1/2, no number) keeps it:
    // it was negated once more and the loop read back counting up.
    {"for x from 3 downto 1 step -1/2 do x od", 2, "for x from 3 downto 1-(1/2)/2 step -1/2 do  \nx; \n end_for;"},
    // The negation of a program groups it: -<< [] >> did not read.
    {"-rpn_func[[", 0, "-(<< [] >>)"},
    {"-rpn_func[a,b]", 3, "-(<< a b >>)"},
    // A name of digits with a leading zero keeps its backquotes: 00 read
    // back as the number 0.
    {"`00`", 0, "`00`"},
    {"`007`+1", 1, "`007`+1"},
    {"`0`", 0, "0"},
    // A $ node printed as the quoted call '$'(...) is grouped as the target
    // of a store: bare it read back as a call.
    {"%$\x01:=z", 0, "('$'(\"\x01\")):=z"},
    // After the :; that ends a hidden formula a quoted command is grouped:
    // =w:;'det' did not read.
    {"(=w):det", 2, "=nop(w):;('det')"},
    {"=w:;det", 1, "=nop(w):;('det')"},
    // An equation inside a formula leaves it open: its ":" are colon
    // operators (=(c)?= (p=8) : u did not read, the equation ending the
    // formula before the test's ":").
    {"=w=l:det", 2, "=(w=l):'det'"},
    {"=w=l:'det'=x:y", 1, "=(w=l):(('det'=x):y)"},
    // A backslash in a string prints as two: printed alone it started an
    // escape when read back ("\\" printed "\", which does not read).
    {"\"\\\\\"", 0, "\"\\\\\""},
    {"\"a\\\\n\"", 1, "\"a\\\\n\""},
    {"\"\\101\\\\\"", 3, "\"A\\\\\""},
    // A program as a call's argument prints whole: its elements printed as
    // the call's arguments lost the quotes of the calls among them, and an
    // empty one printed as NULL.
    {"sin(rpn_func[f(x)])", 0, "sin(<< 'f(x)' >>)"},
    {"?rpn_func[?i", 3, "findhelp(<< 'findhelp(i)' >>)"},
    {"sin(rpn_func[])", 1, "sin(<< >>)"},
    // A program whose parameters are no names (a string, a sum, a list)
    // prints as the call that builds it: the arrow reads such a parameter
    // as the name its text spells ( ("a")->"a" read back as (`a`)->`a`,
    // ([x,y])->x as (x,y)->x).
    {"program(\"a\",b,\"a\")", 0, "program(\"a\",b,\"a\")"},
    {"program(x+y,b,x+y)", 0, "program(x+y,b,x+y)"},
    {"program([x,y],b,x)", 1, "program([x,y],b,x)"},
    {"program((x,y:=1),b,x)", 2, " (x,y:=1)->x"},
    // The list and identifier types print by the names every syntax reads:
    // vector and symbol read back as the command vector and as a name.
    {"DOM_LIST*=1", 1, "multcrement(DOM_LIST,1)"},
    {"[DOM_IDENT,DOM_INT]", 1, "[DOM_IDENT,integer]"},
    // The calculator's bare Return is grouped as a sum's term and as an
    // equation's left side: Return-x and Return=x read back as the return
    // of -x and of the formula =x.
    {"'return'-\xea", 3, "(Return)-\xea"},
    {"x-'return'", 3, "x-(Return)"},
    {"'return'=x", 3, "(Return)=x"},
    {"'return'-x", 0, "'return'-x"},
    {"program(\x80,b,\x80", 3, "program(\"\x80\",b,\"\x80\")"},
    // A unit's name holding backquotes shows them doubled once: the name
    // printer doubled the unit printer's quoted text again (1_```` read back
    // as the unit named ```), and a name starting and ending with a
    // quote was taken for a quoted text (1_```a``` read back as _a, the
    // unit named '+' with its quotes as the unit +).
    {"_````", 1, "1_````"},
    {"1_(````*m)", 0, "1_(````*m)"},
    {"1_(2_````)", 3, "1_(2_````)"},
    {"1_```a`", 2, "1_```a`"},
    {"1_```a```", 0, "1_```a```"},
    {"1_`'+'`", 1, "1_`'+'`"},
    {"[1_````,````]", 0, "[1_````,````]"},
    // A unit's name starting with _ and a letter is backquoted: 1__p read
    // back as 1_(1_p), the unit of the unit _p.
    {"_`_p`", 0, "1_`_p`"},
    {"1_(m/`_p`)", 3, "1_(m/`_p`)"},
    {"1_(2_`_p`)", 2, "1_(2_`_p`)"},
    // The names of a unit inside a unit are shown by the inner unit: the
    // outer one's own name _m and the inner one's m, held alike, printed
    // alike (1_(_m*2_m) read back as 1_(1_m*2_m)).
    {"1_(`_m`*2_m)", 0, "1_(`_m`*2_m)"},
    {"1_(`_m`*2_`_m`)", 1, "1_(`_m`*2_`_m`)"},
    // The reader tests the sign of a calculator loop's step, which splits
    // a tower of powers into its parts: each level split the level below
    // twice (x^(x^(...^(1 => s))) when the parts had no rule, ((x^x)^x)^...
    // through the sign test of each base), a time exponential in the height.
    {"For j,1,2,x**x**x**x**x**x**x**x**x**x**x**x**x**x**x**x**x**x**x**x**x**x**x**x**x**x**"
     "x**x**x**x**x**x**x**x**x**x**x**x**x**x**(1=>s):s:EndFor",
     3,
     "For j,1,2,x^(x^(x^(x^(x^(x^(x^(x^(x^(x^(x^(x^(x^(x^(x^(x^(x^(x^(x^(x^(x^(x^(x^(x^(x^(x^("
     "x^(x^(x^(x^(x^(x^(x^(x^(x^(x^(x^(x^(x^(x^(1 => s))))))))))))))))))))))))))))))))))))))))"
     "\n:s\n:EndFor"},
    {"For j,1,2,((((((((((((((((((((((((((((x**x)**x)**x)**x)**x)**x)**x)**x)**x)**x)**x)**x"
     ")**x)**x)**x)**x)**x)**x)**x)**x)**x)**x)**x)**x)**x)**x)**x)**x)**x:s:EndFor",
     3,
     "For j,1,2,((((((((((((((((((((((((((((x^x)^x)^x)^x)^x)^x)^x)^x)^x)^x)^x)^x)^x)^x)^x)^x"
     ")^x)^x)^x)^x)^x)^x)^x)^x)^x)^x)^x)^x)^x\n:s\n:EndFor"},
    // A calculator For whose test is no bound of its variable runs toward
    // infinity, its body starting with If not(test) Exit: written as the If
    // node it reads back as (branch indented on its own line), not as a
    // text of its own. Counting down it runs toward -infinity (negating
    // the unsigned infinity gave it back: the loop counted down toward it).
    {"for x from 1 do t:=t+1 od", 3, "For x,1,infinity\n:If not(1)\n:  Exit \n:t+1 => t\n:EndFor"},
    {"for x from 5 by -2 do t od", 3, "For x,5,-infinity,-2\n:If not(1)\n:  Exit \n:t\n:EndFor"},
    {"for x from 1 do t:=t+1: u:=2 od", 3, "For x,1,infinity\n:If not(1)\n:  Exit \n:t+1 => t\n:2 => u\n:EndFor"},
    // Outside the own syntax size prints as the nops node it reads back as:
    // its list argument without brackets (nops([1,2]) printed nops(1,2)).
    {"size([1,2])", 1, "nops(1,2)"},
    {"size([[1,2]])", 2, "nops([[1,2]])"},
    {"for x in [1,2] do t od", 3, "For index,1,nops(1,2)+1-1/2\n:[1,2][index] => x\n:t\n:EndFor"},
    // A loop head's part whose text ends with ";" (a loop's od;, a
    // procedure's end;) is grouped in Maple and MuPAD: the ; ended the head.
    // In the calculator's For, whose parts are separated by commas, a store
    // is grouped: For x,1,1 => a did not read back.
    {"for x from (while a do b od) do t od", 1, "for x from (while a do  \n  b; \n od;) while 1 do  \nt; \n od;"},
    {"for x from 1 while (for y from 1 do t od) do t od", 2,
     "for x from 1 while (for y from 1 while 1 do  \nt; \n end_for;) do  \nt; \n end_for;"},
    {"while (proc() a end) do t od", 1, "while (proc(NULL) \n  a;  \n \nend;) do  \n  t; \n od;"},
    {"for x from 1 to a:=1 do t od", 3, "For x,1,(1 => a)\n:t\n:EndFor"},
    {"for x from a:=1 by 2 do t od", 3, "For x,(1 => a),infinity,2\n:If not(1)\n:  Exit \n:t\n:EndFor"},
    // The reader takes the direction of a loop's bound from its step: a
    // bound is written only where the printed step reads back counting its
    // way. MuPAD's downto negates a step that is not negative (step -b read
    // back counting up by b); the calculator's For counts down by a step
    // not found positive (For x,1,0,-b read back testing x>=0).
    {"for x from 1 downto 0 step b do t od", 2, "for x from 1 downto 0 step b do  \nt; \n end_for;"},
    {"for x from 1 to 0 by -b do t od", 3, "For x,1,-infinity,-b\n:If not(x<=0)\n:  Exit \n:t\n:EndFor"},
    // A step with no normal form or sign (a string) is printed as it is:
    // printing the loop failed with Bad Argument Type.
    {"for y step \"s\" do t od", 1, "for y from 1 by \"s\" while 1 do  \nt; \n od;"},
    {"for y step \"s\" do t od", 3, "For y,1,-infinity,\"s\"\n:If not(1)\n:  Exit \n:t\n:EndFor"},
    // After downto a step negated twice must come back: -"s" is "-s", and
    // the string gained a - at each reading. A step whose evaluation fails
    // has no numeric value: the sign tests failed the printing.
    {"for i downto a step \"s\" do t od", 2, "for i from 1 step \"-s\" while i>=a do  \nt; \n end_for;"},
    {"for x step -sqrt(2)--(x>=1) do t od", 1,
     "for x from 1 by -((decrement(sqrt(2)))(x>=1)) while 1 do  \nt; \n od;"},
    // A loop as the target of a store is grouped in Maple and MuPAD: the ;
    // of its od; ended the instruction before :=.
    {"for y to -1 do t od:=undef", 1, "(for y from 1 to -1+1/2 do  \nt; \n od;):=undef"},
    {"while a do t od:=b", 2, "(while a do  \n  t; \n end_while;):=b"},
    // A negative number indexed is grouped: -1[2] read back as the
    // negation of 1[2] (the element a for loop over -1 takes).
    {"(-1)[2]", 0, "(-1)[2]"},
    {"(-1.5)[2]", 3, "(-1.5)[2]"},
    // An = after an operand is an equation's sign even where the scanner
    // took it for the start of a formula (after a command's name): a later
    // ":" read as the colon operator, not as the end of a hidden command
    // ((n>(2*'inter')=c):i read back as a hidden n>(2*'inter')=c).
    {"n>2*inter=c:i", 1, "n>(2*'inter')=c:i"},
    {"inter=c:i", 2, "'inter'=c:i"},
    {"_inter=e:n", 1, "1_`inter`=e:n"},
    // Outside the own syntax a test whose branch holds a colon node prints
    // as the formula c? =a : b it reads from: its ":" reads as the colon
    // only there (when(c,a,l:b) did not read). A test or a formula in a
    // branch prints its own sign.
    {"c?=a:l:b", 1, "((c)?= a : (l:b))"},
    {"c?=(l:b):a", 2, "((c)?= (l:b) : a)"},
    {"c?=a:f(l:b)", 3, "((c)?= a : f(l:b))"},
    // A formula inside a formula: when the inner one ends, the outer one's
    // ":" is still the colon operator (it ended the outer formula there).
    {"d?=(c?=a:l:b):e", 1, "when(d,((c)?= a : (l:b)),e)"},
    // Outside the own syntax too a block prints as begin ... end (in the
    // calculator syntax as its lines) only as a branch or a body: as an
    // operand, an element or an argument it is the call bloc(...)
    // (1+{x;} and f( begin x; y; end) did not read).
    {"1+bloc(x)", 1, "1+bloc(x)"},
    {"[bloc(x)]", 2, "[bloc(x)]"},
    {"f(bloc(x,y))", 3, "f(bloc(x,y))"},
    {"bloc(x)", 1, "bloc(x)"},
    {"-bloc(x)", 2, "-(bloc(x))"},
    // A block of one instruction that is no list (bloc(x)) prints as the
    // list of it, as the braces or begin ... end read back: {x;} after an
    // arrow did not read, outside the own syntax a function whose body is
    // such a block printed (x)-> begin ... end, read back as a procedure.
    {"(x)->bloc(x)", 0, " (x)->{ \n  x;  \n}"},
    {"(x)->bloc(x)", 1, "proc(x) \n  x;  \n \nend;"},
    {"f(x):=bloc(x)", 2, "f:=proc(x) \nbegin  \n  x;  \n \nend_proc;"},
    // try and catch read blocks only: other parts print as the call
    // (try_catch(x,e,y) printed try x; catch(e)y;). Outside the own syntax
    // the try block's end closes its instruction (end; catch reads), and
    // the handler's end too, but only as a whole command (end; *x did not
    // read).
    {"proc(a) try begin x end catch(e) begin y end; z end", 1,
     "proc(a) \n  try  \n  begin \n    x;  \n   \n  end; catch(e) \n  begin \n    y;  \n   \n  end;  \n  z;  \n \nend;"},
    {"try_catch(x,e,y)", 0, "try_catch([x,exp(1),y])"},
    {"try_catch(x,e,y)", 1, "try_catch([x,e,y])"},
    {"try begin x end catch(e) begin y end", 2, "try  \nbegin \n  x;  \n \nend; catch(e) \nbegin \n  y;  \n \nend; "},
    {"try begin x end catch(e) begin y end*x", 1, "try  \nbegin \n  x;  \n \nend; catch(e) \nbegin \n  y;  \n \nend*x"},
    {"try_catch(x,e,y)", 3, "Try\n:  x\n:Else\n:y\n:EndTry"},
    // A local block reads as one only where a braced block does, in the
    // own syntax (a whole command among those places): elsewhere it prints
    // as the call localbloc(...) ({ local x; y; } as an operand, local t;
    // begin ... end; as a branch outside the own syntax and the
    // calculator's Local lines did not read).
    {"localbloc([x],[y])", 0, " \n{ local x; \n  y;  \n}"},
    {"[localbloc([x],[y])]", 0, "[localbloc([x],[y])]"},
    {"localbloc([x],[y])", 1, "localbloc([x],[y])"},
    {"1+localbloc([x],[x+1])", 1, "1+localbloc([x],[x+1])"},
    {"f(localbloc([x],[1,x]))", 3, "f(localbloc([x],[1,x]))"},
    {"if (a) begin local t; t:=1 end", 2, "if a then  \n  localbloc([t],[(t:=1)]) \nend_if "},
    {"try begin local t; t end catch(e) begin y end", 1,
     "try  \nbegin \n  localbloc([t],[t]);  \n \nend; catch(e) \nbegin \n  y;  \n \nend; "},
    // Outside the own syntax and the calculator's a case statement prints
    // as the case ... of ... end_case it reads from: its switch form did
    // not read there ("case 1:" ends a hidden command).
    {"case a of 1 do x; of 2 do y; z default w end_case", 1,
     "case a \n  of 1 do \n    x; \n  of 2 do \n    y; \n    z; \n  default \n    w; \nend_case"},
    {"1+(case a of 1 do x end_case)", 2, "1+case a \n  of 1 do \n    x; \nend_case"},
    // The calculator reads it with a branch's instructions on lines of
    // their own but the first (an instruction that is a colon node
    // grouped): "case 1:" on a line of its own did not read.
    {"case a of 1 do x:y of 2 do z default w end_case", 3, "case a of 1 do x\n:y of 2 do z default w end_case"},
    {"f(case a of 1 do x end_case)", 3, "f(case a of 1 do x end_case)"},
    {"=case a of 1 do x:y end_case", 3, "=case a of 1 do (x:y) end_case"},
    // Outside the own syntax and the calculator's a loop ends with "od;":
    // as the left side of an equation or the target of a store it is
    // grouped (od;=1 read back as the loop and a formula).
    {"do x od=1", 1, "(while 1 do  \n  x; \n od;)=1"},
    {"while a do x od:=1", 2, "(while a do  \n  x; \n end_while;):=1"},
    // A function marked as a formula prints as one: as a branch of a test
    // it is grouped (c? = (x)->a : undef read the formula =(x)->(a:undef)).
    {"c?=(x)->a", 0, "((c)? (= (x)->a) : undef)"},
    // In the calculator syntax a colon that starts a line separates the
    // lines even inside a formula, where a colon within a line is the colon
    // operator: a formula holding an If, a loop, a Try or a case printed
    // lines that read back as colon nodes.
    {"=If a Then x EndIf", 3, "=If a Then \n:  x\n:EndIf "},
    {"=do x od", 3, "=Loop\n:x\n:EndLoop"},
    {"=try begin x end catch(e) begin y end", 3, "=Try\n:  x\n:Else\n:y\n:EndTry"},
    {"=case a of 1 do x y end_case", 3, "=case a of 1 do x\n:y end_case"},
    {"=a:b", 3, "=a:b"},
    // A function's body that is a block marked as a formula is the call
    // after the formula's sign: ={ x; } after the arrow did not read.
    {"(x)->=bloc(x)", 0, " (x)->=bloc(x)"},
    // Outside the calculator syntax the block after Dialog ends the dialog:
    // Dialog { x; } EndDialog did not read.
    {"Dialog {x}", 0, "Dialog { \n  x;  \n}"},
    {"Dialog x; y EndDlog", 1, "Dialog  \nbegin \n  x;  \n  y;  \n \nend"},
    {"1+Dialog begin x end", 2, "1+Dialog  \nbegin \n  x;  \n \nend"},
    // A product led by a negated sequence keeps the sequence's parentheses:
    // -a,b*c read back as a sequence.
    {"-(a,b)*c", 0, "-(a,b)*c"},
    {"for x step -(a,b)*sqrt(2) do t od", 1, "for x from 1 by -(a,b)*sqrt(2) while 1 do  \nt; \n od;"},
    // A program after < is set apart (t<<< >> scanned <<< as another
    // token); as an update's step in the own syntax it is not grouped, as
    // the list of a program is not (t+=(<< a >>) and t+=<< a >>).
    {"t<rpn_func[", 0, "t< << >>"},
    {"t+=<< a >>", 0, "t+=<< a >>"},
    {"t*=rpn_func[a]", 0, "t*=<< a >>"},
    // A product's quotient groups a divisor that is a quotient or a
    // fraction (a*inv(b/c) printed a/b/c, which reads as (a/b)/c: another
    // value), and the / node groups its divisor by the same rule (a/f(x)
    // printed a/(f(x)) as a node, a/f(x) as a product).
    {"a*inv(b/c)", 0, "a/(b/c)"},
    {"a*inv(2/3)", 1, "a/(2/3)"},
    {"a*inv(inv(b))", 2, "a/(1/b)"},
    {"a*inv(f(x))", 0, "a/f(x)"},
    {"a/f(x)", 3, "a/f(x)"},
    {"a*inv(\xb4(", 2, "a/\"\xb4\"([])"},
    {"a/b/c", 0, "(a/b)/c"},
    // The / node of 1 or -1 groups a divisor node as an inverse does, which
    // its text reads back as (1/(f(x)) read back printed 1/f(x)).
    {"1/(f(x))", 0, "1/(f(x))"},
    {"inv(f(x))", 1, "1/(f(x))"},
    {"(-1)/(i(x))", 2, "(-1)/(i(x))"},
    {"inv(2/3)", 0, "1/(2/3)"},
    // A power of no operand prints as the call: it printed as nothing.
    {"pow(", 0, "pow(NULL)"},
    // A store's target ending with an application after a sign is grouped:
    // l/t(x):=8 and l-2*t(x):=8 read as a definition of t in the quotient
    // or the difference.
    {"sto(8,l/t(", 0, "(l/t([])):=8"},
    {"sto(8,l/t(", 3, "(l/t([])):=8"},
    {"sto(8,l-2*t(x))", 0, "(l-2*t(x)):=8"},
    {"sto(8,l/t(x)/u(y))", 1, "((l/t(x))/u(y)):=8"},
    {"sto(8,inv(t(x)))", 2, "(1/(t(x))):=8"},
    {"sto(8,l-t(x)^2)", 0, "l-(t(x))^2:=8"},
    // After a $ of a name a program is not grouped, whether it is the
    // program node or the list read from rpn_func[ (both print << >>).
    {"$r$rpn_func[", 0, "$r$<< >>"},
    {"$r$rpn_func[", 3, "$r$<< >>"},
    {"$r$<< 1 >>", 1, "$r$<< 1 >>"},
    // A negation or an inverse marked as a formula prints as the formula,
    // grouped: in a sum or a product it lost its sign (a+(=-(O:R)) printed
    // a-(O:R), which does not read in the Maple syntax).
    {"a+(=-(O:R))", 1, "a+(=-(O:R))"},
    {"a+-(=-(O:R))", 0, "a-(=-(O:R))"},
    {"a*(=inv(x))", 0, "a*(=1/x)"},
    {"(=-x)*y", 3, "(=-x)*y"},
    // The calculator's If of one line with a condition that opens with a
    // parenthesis takes the Then ... EndIf form (If (("a");f) followed by
    // a line did not read).
    {"if \"a\";f:s", 3, "If ((\"a\");f) Then \n:  s\n:EndIf "},
    {"if [a];f:s", 3, "If (([a]);f) Then \n:  s\n:EndIf "},
    {"If a+b\n:  s", 3, "If a+b\n:  s"},
    // A negated sequence of lists keeps its parentheses (-[7,-7],[3,2] read
    // as a sequence of two elements).
    {"-([7,-7],[3,2])", 0, "-([7,-7],[3,2])"},
    {"[7,-([7,-7],[3,2])]", 3, "[7,-([7,-7],[3,2])]"},
    // A zero byte in a string prints as its octal escape: raw, it ended the
    // text read back.
    {"\"\\0\"", 0, "\"\\000\""},
    {"\"a\\0b7\"", 1, "\"a\\000b7\""},
    // A loop's step prints as written: its normal form printed another
    // step on each round trip (the terms of a sum reordered).
    {"for x from 1 to 2 by sqrt(a=b)+c/2 do t od", 1, "for x from 1 to 2 by sqrt(a=b)+c/2 do  \nt; \n od;"},
    // In the calculator's For head a row separator and a substitution are
    // grouped (For x,1,-infinity,t;2 ended the head at the ";").
    {"for x by t;2 do 1 od", 3, "For x,1,-infinity,(t;2)\n:If not(1)\n:  Exit \n:1\n:EndFor"},
    {"for x from a|b to 3 do t od", 3, "For x,(a|b),3\n:t\n:EndFor"},
    // So are an update, which prints as a store, and Disp, which takes the
    // rest of the text.
    {"for x from y++ to 3 do t od", 3, "For x,(y+1 => y),3\n:t\n:EndFor"},
    {"for x from 1 to print(y) do t od", 3, "For x,1,(Disp y)\n:t\n:EndFor"},
    // An equation inside a formula, and a formula inside a formula, leave
    // the formula open: the test's ":" after them is still the colon
    // operator (=((p)?= (p=8) : undef) did not read).
    {"=((p)?= (p=8) : undef)", 1, "=when(p,p=8,undef)"},
    {"=((p)?= f(m:(p=8)) : undef)", 2, "=((p)?= f(m:(p=8)) : undef)"},
    {"=((a)?= f((b):(=nop(8))) : undef)", 3, "=((a)?= f(b:(=nop(8))) : undef)"},
    // A calculator For with an exit test inside a unit: the If's missing
    // else is undef, which the unit made the name _undef.
    {"1_(for x from 1 to -infinity by a do t od)", 3,
     "1_(For x,1,-infinity,a\n:If not(x<=(-infinity))\n:  Exit \n:t\n:EndFor)"},
    // In the calculator syntax print is Disp, which takes the rest of the
    // text: as an operand it is grouped (Disp x+1 read as the print of x+1).
    {"print(x)+1", 3, "(Disp x)+1"},
    {"print(x):=2", 3, "(Disp x):=2"},
    {"[print(x),2]", 3, "[(Disp x),2]"},
    {"print(x)=2", 3, "(Disp x)=2"},
    {"print(x)<2", 0, "(print(x))<2"},
    // Each backslash hides the character after it when the text is
    // prepared: a string of two backslashes (printed as four) ended at a
    // hidden quote there, and its parentheses did not balance.
    {"\"\\\\\\\\\"$0", 0, "(\"\\\\\\\\\")$0"},
    {"f(\"a\\\\\\\\\",(1))", 0, "f(\"a\\\\\\\\\",1)"},
    // A store into a formula groups its target (=x[0] did not read after
    // the calculator's arrow, nor =x[0]:=1 as a store).
    {"sto(1,=x[0])", 3, "(=x[0]):=1"},
    {"sto(1,=y)", 1, "(=nop(y)):=1"},
    // :Func, :Prgm and :func are keywords only as whole words (the line
    // :FuncV read as :Func followed by V).
    {"do FuncV;\"a\" od", 3, "Loop\n:FuncV;\"a\"\n:EndLoop"},
    {"do Prgmx;1 od", 3, "Loop\n:Prgmx;1\n:EndLoop"},
    // A store written c=<(a,b) as a sequence's element is grouped: x,a,b=<c
    // reads as the store of the whole sequence.
    {"a;b,2=<l", 0, "a,(b,2=<l)"},
    {"=1;b,2=<l", 1, "=nop(1),(b,2=<l)"},
    {"x,(NULL=<l)", 2, "x,(NULL=<l)"},
    {"x,array_sto(l,b)", 0, "x,array_sto(l,b)"},
    // -a/u prints so and reads back as (-a)/u, which prints (-a)/u: the
    // harness takes the two for one notation, names of bytes from 0x80 on
    // too.
    {"at(a,-(\xc0/u))", 1, "a[-\xc0/u+1]"},
    // The negation of a list prints the list with its brackets (-(1,2) read
    // back as the negation of a sequence); outside the own syntax that of
    // a sequence of one list prints as the negation of the list (p-([])
    // read back as p-[]).
    {"-[1,2]", 0, "-[1,2]"},
    {"-[1,2]", 3, "-[1,2]"},
    {"p-seq[[", 1, "p-[]"},
    {"p-seq[[1,2]]", 2, "p-[1,2]"},
    {"-seq[[1,2]]", 1, "-[1,2]"},
    {"-seq[[1,2]]", 0, "-(seq[[1,2]])"},
    // The calculator reads set[(u;a)] as the row separator node itself: a
    // set of that one node prints between %{ and %}.
    {"%{u;a%}", 3, "%{(u;a)%}"},
    {"%{(u;a),b%}", 3, "set[(u;a),b]"},
    {"{(u;a)}", 3, "{(u;a)}"},
    // A sequence of one element standing as a whole instruction hands that
    // place on to it: a hidden command prints with its colon.
    {"r:seq[", 1, "r:"},
    {"r:seq[", 0, "r:(NULL)"},
    {"f(seq[nodisp(r)])", 2, "f(nodisp(r))"},
    // After a typed list's opening bracket a "[" opens a list, even right
    // after proc() (proc() spreadsheet[[]] read the inner "[" as an index).
    {"r():=spreadsheet[spreadsheet[", 1, "r:=proc(NULL) \n  spreadsheet[[]];  \n \nend;"},
    {"r:=proc() matrix[[1]]; end;", 1, "r:=proc(NULL) \n  matrix[[1]];  \n \nend;"},
    // A power of one operand prints as the call pow(x), which holds
    // together as an operand (printed as the operand, it was not grouped:
    // 1_pow(a+b) printed 1_a+b, read back as (1_a)+b; pow(a+b)*c as
    // a+b*c); a list of one element keeps its brackets (pow([[1]]) printed
    // ([1]), read back as [1]).
    {"1_pow(a+b)", 0, "1_pow(a+b)"},
    {"1_pow(a)", 1, "1_pow(a)"},
    {"x$_pow(a==b)", 3, "x$(1_pow(a==b))"},
    {"pow(a+b)*c", 2, "pow(a+b)*c"},
    {"pow([[1]])", 1, "pow([[1]])"},
    {"c^pow([a+b])", 0, "c^(pow([a+b]))"},
    // So does an equation, a test or an indexed store of one operand
    // (equal([a+b]) printed equal(a+b), the equation of a+b).
    {"equal([[1]])", 0, "equal([[1]])"},
    {"array_sto([[1]])", 1, "array_sto([[1]])"},
    {"same([a+b])*c", 2, "(same([a+b]))*c"},
    // A unit name that starts with "in" and goes on with a letter above
    // ASCII reads as that name (1_in\xcf read the keyword in, then failed).
    {"1_(in\xcf)", 0, "1_in\xcf"},
    {"a/_(in\xcf)", 2, "a/1_in\xcf"},
    // The names of an RPN local block print as names, not quoted as the
    // program's instructions ('#(x)' did not read there).
    {"<< -> #x 'x' >>", 0, "<< -> #(x) 'x' >>"},
    {"<< -> y #(x) << x >> >>", 3, "<< -> y #(x) << x >> >>"},
    // real is a command (the calculator's name of re): as a type it prints
    // quoted, as every function value inside a program of this syntax.
    {"<< -> a::real 'x' >>", 1, "<< -> a::'real'  'x' >>"},
    // "to" keeps the scanner's operand flag: a loop bound that opens with a
    // bracket or a quote is grouped (to 'sin' read a prime of the start).
    {"for x from 4 to 'halt'+2 do 1 od", 1, "for x from 4 to ('halt'+2) do  \n1; \n od;"},
    {"for x from 4 to ([1,2]) do 1 od", 2, "for x from 4 to ([1,2]) do  \n1; \n end_for;"},
    {"for x from 4 to ('sin') do 1 od", 2, "for x from 4 to ('sin') do  \n1; \n end_for;"},
    // The calculator's bare Return is grouped as a product's last factor
    // and as a negation's operand.
    {"e*'return'=r", 3, "exp(1)*(Return)=r"},
    {"c*'return'", 3, "c*(Return)"},
    {"-'return'=r", 3, "-(Return)=r"},
    // An update prints as an assignment outside the own syntax: as a
    // branch of c? =a : b it is grouped as a store is (c?= g:=g+1 : d read
    // as the store of g+1 into the formula c?= g).
    {"=r():=N?g+=(n:u", 1, "=(r:= (NULL)->((N)?= (g:=g+(n:u)) : undef))"},
    {"=r():=N?(n:u):g-=1", 2, "=(r:= (NULL)->((N)?= (n:u) : (g:=g-1)))"},
    // rpn() made a parameter's name switches no RPN mode, in which the
    // value would print as RPN text ('$'(a) as $(a), read back as $a).
    {"rpn()_v->'$'(a)", 1, " (`(rpn)_v`)->'$'(a)"},
    {"f(rpn()):='$'(b)", 2, "f:= (`rpn`)->'$'(b)"},
    // An operator standing alone as an argument or an element is its
    // function value, as its quoted form (sort(L,<=) read as the
    // comparison undef<=undef).
    {"sort(L, <=)", 0, "sort(L,'<=')"},
    {"sort(L,>)", 1, "sort(L,'>')"},
    {"[ + , - ,*,/, ^]", 2, "['+','-','*','/','^']"},
    {"f(!=)", 3, "f('!=')"},
    // A stack word written as a call is the word's own node, which prints
    // as the call; in a program OVER, EVAL and NOP are words.
    {"DROP([1,2,3])", 0, "DROP(1,2,3)"},
    {"ROLL(a,b,3)", 1, "ROLL(a,b,3)"},
    {"EVAL([1])+1", 0, "EVAL([1])+1"},
    {"<< 1 2 OVER << 3 >> EVAL NOP >>", 0, "<< 1 2 'OVER' << 3 >> 'EVAL' 'NOP' >>"},
    // Between matrix brackets ; separates rows in every syntax, and the row
    // separator prints there ([[1,2];3] gave undef; the node printed
    // ([1,2]);3, two commands).
    {"[[1,2];3]", 0, "[[1,2];3]"},
    {"[1,2;3,4]", 1, "[[1,2];[3,4]]"},
    {"[a;b;c]", 2, "[[a;b];c]"},
    {"[[1,2];[3,4]]", 3, "([1,2]);[3,4]"},
    {"f([x;y])+1", 0, "f([x;y])+1"},
    // A block of instructions standing as a whole command prints as a
    // block, which reads back as a command of its own ({ a; b; } and
    // begin a; b; end did not read there); elsewhere it is the call.
    {"bloc([a,b])", 0, "{ \n  a;  \n  b;  \n}"},
    {"bloc([a,b])", 1, " \nbegin \n  a;  \n  b;  \n \nend"},
    {"bloc([a,b])", 2, " \nbegin \n  a;  \n  b;  \n \nend"},
    {"bloc([a,b])", 3, "bloc([a,b])"},
    {"{a; b;}", 0, "{ \n  a;  \n  b;  \n}"},
    {"begin a; b end", 1, " \nbegin \n  a;  \n  b;  \n \nend"},
    {"{a; b;}; c", 0, "bloc([a,b]),c"},
    {"bloc([])", 0, "bloc([])"},
    {"quote(bloc([a,b]))", 0, "quote(bloc([a,b]))"},
};

TEST(RoundTripFindings, PrintReadsBackAsTheSamePrint) {
  for (const round_trip_row& row : round_trip_rows) {
    const round_trip_report r = check_round_trip(row.text, row.mode);
    EXPECT_EQ(r.outcome, round_trip_outcome::same)
        << "mode " << row.mode << ": " << row.text << ": " << round_trip_outcome_name(r.outcome) << ": " << r.first
        << " / " << r.second;
    EXPECT_EQ(r.first, row.printed) << "mode " << row.mode << ": " << row.text;
  }
}

// A chain of tests read in a syntax, printed there and read again is the
// same value: the branches the reader makes blocks print as those blocks,
// and the chain's inner tests as its elif or Elseif lines.
TEST(RoundTripFindings, TestChainsReadBackAsTheSameValue) {
  const std::pair<const char*, int> rows[] = {
      {"if x>1 then a elif x>0 then b else c fi", 1},
      {"if x>1 then a elif x>0 then b else c end_if", 2},
      {"If x>1 Then a Elseif x>0 Then b Else c EndIf", 3},
      {"If x>1 Then\n:a\n:ElseIf x>0 Then\n:b\n:Else\n:c\n:EndIf", 3},
      {"if x>1 then a; d elif x>0 then b elif x=0 then e else c; f fi", 1},
      {"If x>1 Then a:d Elseif x>0 Then b Elseif x=0 Then e Else c:f EndIf", 3},
      {"if (x>1) {a;} else if (x>0) {b;} else {c;}", 0},
  };
  for (const auto& [text, mode] : rows) {
    gen value, again;
    std::string printed;
    {
      quiet_context context(mode);
      ASSERT_TRUE(parse_without_error(text, value, context.get())) << text;
      printed = gen_print(value, context.get());
    }
    quiet_context context(mode);
    ASSERT_TRUE(parse_without_error(printed, again, context.get())) << "mode " << mode << ": " << printed;
    EXPECT_TRUE(gen_equal(value, again)) << "mode " << mode << ": " << text << " printed " << printed;
  }
}

// A comment prints as a comment, which the scanner skips, and in the
// calculator syntax a program prints as the calculator's listing: neither
// reads back as the value, by rule, and the harness does not compare them.
// Programs in the other syntaxes are compared.
TEST(RoundTripFindings, ListingsAreNotCompared) {
  const round_trip_report comment = check_round_trip("comment(\"hi\")", 0);
  EXPECT_TRUE(comment.listing_only);
  EXPECT_EQ(comment.outcome, round_trip_outcome::reprint_unreadable);
  EXPECT_FALSE(round_trip_is_finding(comment));
  const round_trip_report listing = check_round_trip("(x)->x+1", 3);
  EXPECT_TRUE(listing.listing_only);
  EXPECT_FALSE(round_trip_is_finding(listing));
  const round_trip_report program = check_round_trip("(x)->x+1", 0);
  EXPECT_FALSE(program.listing_only);
  EXPECT_EQ(program.outcome, round_trip_outcome::same);
  // Nodes printed without what tells them apart: a setting asked for its
  // value prints as its bare name, rpn() and alg() as the command's name, a
  // backquoted name as the name; a syntax switch changes the reading of the
  // rest of the text but not its printing.
  // A command applied to an empty list prints as applied to nothing
  // (size([]) prints nops(NULL) in the Maple syntax, as nops([]) does).
  for (const char* text : {"approx_mode(1); approx_mode()", "rpn(); alg(); << 1 2 + >>", "[backquote(x), 2]",
                           "l:=[1,2,3]; l[1]; maple_mode(1); l[1]", "l[1]; pelq_mode(0); l[1]", "size([])"}) {
    for (int mode : {0, 1}) {
      const round_trip_report r = check_round_trip(text, mode);
      EXPECT_TRUE(r.listing_only) << text;
      EXPECT_FALSE(round_trip_is_finding(r)) << text;
    }
  }
  // The calculator syntax prints an integral float as an integer, which
  // reads back as one (2^(-1.0) prints 2^(-1), read back 2^-1).
  for (const char* text : {"2^(-1.0)", "abs(-0.0)"}) {
    EXPECT_TRUE(check_round_trip(text, 3).listing_only) << text;
    EXPECT_FALSE(check_round_trip(text, 0).listing_only) << text;
  }
  // A loop whose start or step assigns no common variable has no form
  // outside the own syntax: it prints the printer's message.
  for (int mode : {1, 2}) {
    const round_trip_report loop = check_round_trip("for(k:=1;k<=3;j++){u:=k};", mode);
    EXPECT_TRUE(loop.listing_only) << mode;
    EXPECT_FALSE(round_trip_is_finding(loop)) << mode;
  }
  EXPECT_EQ(check_round_trip("for(k:=1;k<=3;j++){u:=k};", 0).outcome, round_trip_outcome::same);
  // A setting given a value and a switch without a constant are compared.
  for (const char* text : {"approx_mode(1)", "maple_mode(n)", "[x, 2]"}) {
    const round_trip_report r = check_round_trip(text, 0);
    EXPECT_FALSE(r.listing_only) << text;
    EXPECT_EQ(r.outcome, round_trip_outcome::same) << text;
  }
  // A series value prints by rule as its terms <coefficient,exponent>,
  // which is no input text: it is not compared.
  const round_trip_report series =
      check_round_trip("heugcd(%%%{1,[2]%%%%}+%%%{-1,[0]%%%},%%%{-1,[0]%%%},%%%{1,[2][0]%%%})", 3);
  EXPECT_TRUE(series.listing_only);
  EXPECT_EQ(series.outcome, round_trip_outcome::reprint_unreadable);
  EXPECT_FALSE(round_trip_is_finding(series));
  EXPECT_FALSE(check_round_trip("%%%{1,[2]%%%}", 0).listing_only);
  // An update whose step is a list of steps keeps the operator (the call's
  // text reads as separate operands), and an update of three operands
  // prints as its call: both are compared and read back, where the printer
  // once refused them.
  for (const char* text : {"6conve/=(1/(x^2-1),ac)", "divcrement(a,b,c)"}) {
    const round_trip_report r = check_round_trip(text, 0);
    EXPECT_FALSE(r.listing_only) << text;
    EXPECT_EQ(r.outcome, round_trip_outcome::same) << text;
  }
  EXPECT_EQ(check_round_trip("6conve/=(1/(x^2-1),ac)", 0).first, "(6*conve)/=(1/(x^2-1),ac)");
  // The row separator, read from the section sign outside the calculator
  // syntax, prints between matrix brackets, where it reads back: it is
  // compared. A list holding it alone (made by evaluation, not read: the
  // rows between brackets read as the node itself) prints [[a;b]], read
  // back as the node: not compared.
  const round_trip_report rows = check_round_trip("as\xA7nh(1e1)", 1);
  EXPECT_FALSE(rows.listing_only);
  EXPECT_EQ(rows.outcome, round_trip_outcome::same) << rows.first << " / " << rows.second;
  EXPECT_FALSE(check_round_trip("[a];[b]", 3).listing_only);
  const gen lone = gen_from_vecteur(vecteur{gen_symbolic(fn_semicolon, gen_from_vecteur(vecteur{gen(1), gen(2)}))});
  for (int mode : {0, 1, 2}) EXPECT_TRUE(holds_listing_only_construct(lone, mode)) << mode;
  EXPECT_FALSE(holds_listing_only_construct(lone, 3));
  // An identifier named as a unit prints, by rule, with its underscore and
  // reads back as the unit (3*_m as 3*1_m): not compared. A unit value and
  // a physical constant are.
  for (const char* text : {"`_m`", "3*`_m`+1_s"}) {
    const round_trip_report r = check_round_trip(text, 0);
    EXPECT_TRUE(r.listing_only) << text;
    EXPECT_FALSE(round_trip_is_finding(r)) << text;
  }
  for (const char* text : {"3*1_m", "2*_hbar_"}) EXPECT_FALSE(check_round_trip(text, 1).listing_only) << text;
  // Reading rpn() turns the scanner's RPN switch on for the whole process:
  // each check starts with it off (a text read after rpn() once failed to
  // read its own print, { being a list in RPN mode).
  check_round_trip("rpn()", 0);
  const char* const block = "fact(n):=if n<=1 then 1 else n*fact(n-1) fi; fact(20)";
  EXPECT_EQ(check_round_trip(block, 0).outcome, round_trip_outcome::same);
  round_trip_report differing = program;
  differing.outcome = round_trip_outcome::different;
  EXPECT_TRUE(round_trip_is_finding(differing));
}

struct parse_row {
  std::string text;
  int mode;
  const char* printed;  // print(parse(text)) in that mode
};

// Updates nested in the target of an update: the written-out assignment
// doubled the text at each level, and 60 of them ran out of memory.
const parse_row parse_rows[] = {
    {"a" + std::string(60, '-'), 1, nullptr},
    {"a------", 1, "decrement(decrement(a:=a-1))"},
    {"a------", 0, "decrement(decrement(a--))"},
    {"a------", 3, "decrement(decrement(a-1 => a))"},
};

// Units nested in sequences of one element: the printer of each unit
// printed the sequence and its element to compare them, so each level
// printed what it held twice more (a text of 40 levels did not end).
TEST(ParseFindings, UnitsNestedInSequencesPrintInLinearTime) {
  std::string text = "x";
  for (int level = 0; level < 40; ++level) text = "1_(seq[" + text + "])";
  for (int mode : {0, 1}) {
    const round_trip_report r = check_round_trip(text, mode);
    EXPECT_EQ(r.outcome, round_trip_outcome::same) << "mode " << mode << ": " << r.first;
  }
  EXPECT_EQ(check_round_trip("1_(seq[1_(seq[x])])", 0).first, "1_(seq[1_(seq[x])])");
}

// Each unit renames every name inside it, those of the units it holds too
// (a name k units deep carries k underscores): reading and printing a nest
// took time in the square of its depth and the cube with the names'
// lengths (an archive holding a text of 1,880 bytes took seconds to read).
// Units nest max_unit_nesting deep; one level more is refused.
TEST(ParseFindings, UnitsNestUpToABound) {
  std::string names = "x0";
  for (int k = 1; k < 50; ++k) names += ",x" + std::to_string(k);
  // The innermost unit prints as 1_[...].
  const auto nest = [&names](int depth) {
    std::string text = "1_[" + names + "]";
    for (int level = 1; level < depth; ++level) text = "1_(" + text + ")";
    return text;
  };
  for (int mode : {0, 1}) {
    const round_trip_report r = check_round_trip(nest(max_unit_nesting), mode);
    EXPECT_EQ(r.outcome, round_trip_outcome::same) << "mode " << mode << ": " << r.first;
    EXPECT_EQ(r.first, nest(max_unit_nesting)) << "mode " << mode;
  }
  quiet_context context(0);
  gen value;
  testing::internal::CaptureStdout();
  EXPECT_FALSE(parse_without_error(nest(max_unit_nesting + 1), value, context.get()));
  EXPECT_NE(testing::internal::GetCapturedStdout().find("Units nested too deeply Error: Bad Argument Value"),
            std::string::npos);
  // Units inside the value of a unit are not renamed by it: they may nest
  // deeper.
  std::string values = "x";
  for (int level = 0; level <= max_unit_nesting; ++level) values = "(" + values + ")_m";
  EXPECT_TRUE(parse_without_error(values, value, context.get()));
}

TEST(ParseFindings, NestedUpdatesPrintInLinearSpace) {
  for (const parse_row& row : parse_rows) {
    quiet_context context(row.mode);
    gen value;
    ASSERT_TRUE(parse_without_error(row.text, value, context.get())) << row.text;
    const std::string printed = gen_print(value, context.get());
    EXPECT_LT(printed.size(), 20 * row.text.size()) << row.text;
    if (row.printed) {
      EXPECT_EQ(printed, row.printed) << "mode " << row.mode << ": " << row.text;
    }
  }
}

// A function definition with the parameter e (read as exp(1)) renames it by
// substitution, which tried every power against exp(1) through
// exp(exponent*ln(base)): a list exponent made that a matrix exponential of
// a symbolic matrix, a large number's power an exact power of millions of
// digits, minutes before the reader went on. Renaming does no algebra now.
TEST(ParseFindings, FunctionParameterEIsRenamedWithoutAlgebra) {
  quiet_context context(0);
  gen value;
  EXPECT_FALSE(parse_without_error(":@2(e):=[2^[[\xff\xce", value, context.get()));
  const std::string power = "sqr2(e):=xrpfg$d()^" + std::string(28, '0') +
                            "^0007777700^00000000777777777map!le_iPactorse000005substituer" +
                            std::string(23, '7') + "m0051";
  EXPECT_FALSE(parse_without_error(power, value, context.get()));
}

// In the calculator syntax : is no operator; only inside a spreadsheet
// formula (=A1:B2) is it a range. An = after e, true or false is an
// equation's: the text does not read, as x=0:h does not (e=0:h read as the
// range (exp(1)=0):h, whose print did not read back).
TEST(RoundTripFindings, AnEquationAfterAnOperandIsNoFormula) {
  for (const char* text : {"e=0:h", "true=0:h", "false=1:x", "x=0:h"}) {
    const round_trip_report r = check_round_trip(text, 3);
    EXPECT_EQ(r.outcome, round_trip_outcome::not_parsed) << text << ": " << r.first;
  }
  EXPECT_EQ(check_round_trip("=A1:B2", 3).outcome, round_trip_outcome::same);
}

}  // namespace
}  // namespace zarn
